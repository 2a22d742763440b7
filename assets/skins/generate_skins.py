#!/usr/bin/python3
"""Draws the skin pictures of the programs' windows into a Skins folder.

    generate_skins.py OUT_DIR [SOURCE_ROOT]

Each window has a module with a generate(out_dir, source_root) function that returns
the files it wrote; the button rectangles come from the programs' own layout tables
under SOURCE_ROOT, so the pictures always sit under the buttons."""
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import skin_main_window  # noqa: E402
import skin_single_key  # noqa: E402
import skin_reset_dialogs  # noqa: E402
import skin_profile_dialog  # noqa: E402
import skin_about_box  # noqa: E402
import skin_macro_icons  # noqa: E402
import skin_macro_dialog  # noqa: E402

# One entry per skinned window; a new window's skin adds its module here.
WINDOW_SKINS = [
    skin_main_window,
    skin_single_key,
    skin_reset_dialogs,
    skin_profile_dialog,
    skin_about_box,
    skin_macro_icons,
    skin_macro_dialog,
]


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir = Path(argv[1])
    source_root = Path(argv[2]) if len(argv) > 2 else Path(__file__).resolve().parents[2]
    count = 0
    for module in WINDOW_SKINS:
        count += len(module.generate(out_dir, source_root))
    print(f"generate_skins: {count} files in {out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
