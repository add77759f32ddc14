"""The user manual as built: a readable PDF beside the program, with every
chapter a new user needs, every message the program can show explained,
and no picture missing from its pages.

usage: manual_contents.py PDF PROGRAM HTML SOURCE_DIR
"""

import pathlib
import re
import subprocess
import sys

pdf, program, html, source_dir = (pathlib.Path(a) for a in sys.argv[1:5])
failures = []


def fail(text):
    failures.append(text)


if not pdf.is_file():
    sys.exit(f"FAIL: no manual at {pdf}")
if pdf.parent.resolve() != program.parent.resolve():
    fail(f"{pdf} is not beside the program {program}, where the User manual button opens it")

info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True)
if info.returncode != 0:
    sys.exit(f"FAIL: pdfinfo cannot read {pdf}: {info.stderr}")
print(next(line for line in info.stdout.splitlines() if line.startswith("Pages:")))

raw = subprocess.run(["pdftotext", "-enc", "UTF-8", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
# One line of text: words hyphenated at a line end are joined again.
text = re.sub(r"\s+", " ", re.sub("\u2010\n", "", raw))

# Each chapter by its heading and the things a reader looks for in it.
chapters = {
    "Getting started": ["Where the catalogue lives", "~/.local/share/skyfolio", "DataFolder=", "Skyfolio.log",
                        "Thumbnails in the list", "thumbnails to make"],
    "Adding pictures": ["drag and drop", "clipboard", "Shift", "Capture-settings files", ".CameraSettings.txt",
                        "Crop, mirror, flip and rotate", "Resizing on the way in", "By percentage"],
    "Finding pictures: the filters": ["Search", "Favorite", "Constellation", "Keyword"],
    "The viewer and the slideshow": ["Zoom and pan", "mouse wheel", "arc-sec/pixel", "Export image",
                                     "Wiki search", "View in external app", "PAUSED"],
    "Preferences": ["slideshow interval", "Show thumbnails in the list", "Telescopes, cameras and filters", "pixel size",
                    "The SQL console", "ShowDatabaseTab=yes", "What it can break"],
    "Keyboard and mouse reference": ["Main window", "Viewer and slideshow", "Dates you can type"],
    "Backing up and moving a catalogue": ["Making a backup", "Restoring a backup", "Moving to another computer"],
    "Messages and what to do": ["When Skyfolio starts", "Preferences"],
    "Plate solving": ["astrometry-data-tycho2-10-19", "Solve picture", "Solve each picture after import",
                      "Cancel solving", "measured", "central third", "is smaller than the installed sky index"],
}
# The appendix that states the licence the package's copyright file names.
if "GNU General Public License as published by the Free Software Foundation, either version 2" not in text:
    fail("the manual does not state its licence, the GNU General Public License version 2 or later")
# The object catalogue's licence asks for its credit wherever it ships.
if "OpenNGC, by Mattia Verga" not in text:
    fail("the manual does not credit the object catalogue's source, OpenNGC by Mattia Verga")
for heading, phrases in chapters.items():
    if not re.search(r"\d " + re.escape(heading), text):
        fail(f"no chapter '{heading}'")
    for phrase in phrases:
        if phrase not in text:
            fail(f"chapter '{heading}' lacks '{phrase}'")

# Every message box text the program shows with a fixed text.
literal = r'"(?:[^"\\]|\\.)*"'
call = re.compile(r"\b(?:ShowNotice|AskYesNo)\(\s*((?:" + literal + r"\s*)+)")
messages = set()
for source in sorted(source_dir.rglob("*.cpp")):
    for match in call.finditer(source.read_text(encoding="utf-8")):
        parts = re.findall(literal, match.group(1))
        message = "".join(p[1:-1] for p in parts).replace("\\n", " ").replace('\\"', '"').replace("\\\\", "\\")
        messages.add(re.sub(r"\s+", " ", message).strip())
if not messages:
    fail(f"no message texts found under {source_dir}: the scan is broken")
for message in sorted(messages):
    if message not in text:
        fail(f"the manual does not explain the message: {message}")

# Pictures the manual shows (commented-out figures aside) must exist, or the
# PDF would carry their alt text instead.
page = re.sub(r"<!--.*?-->", "", html.read_text(encoding="utf-8"), flags=re.S)
for src in re.findall(r'<img[^>]*\bsrc="([^"]+)"', page):
    if not (html.parent / src).is_file():
        fail(f"the manual shows a missing picture: {src}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
