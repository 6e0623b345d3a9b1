#!/usr/bin/python3
"""Reference values for the app's region tables.

Reads two-letter region codes, one a line, from standard input and prints
one line per code: the code, its calling code as "+<digits>" (libphonenumber,
"-" when it has none) and whether ICU knows the code as a territory
("territory" or "unknown").
"""

import sys

import icu
import phonenumbers


def territory(code):
    try:
        return icu.Region.getInstance(code).getType() == icu.URegionType.TERRITORY
    except icu.ICUError:
        return False


for line in sys.stdin:
    code = line.strip()
    if not code:
        continue
    calling = phonenumbers.country_code_for_region(code)
    print(code, "+%d" % calling if calling else "-",
          "territory" if territory(code) else "unknown")
