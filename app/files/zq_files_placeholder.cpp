// The library's first file; the media tools join it.
