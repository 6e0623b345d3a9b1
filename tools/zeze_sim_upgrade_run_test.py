#!/usr/bin/python3
"""Self-test of zeze_sim's scripted upgrade run (zeze_sim_routes/upgrade_run.py)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zeze_sim_routes import upgrade_run  # noqa: E402

if __name__ == "__main__":
    upgrade_run._self_test()
