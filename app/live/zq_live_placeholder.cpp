// The library's first file; the live model join it.
