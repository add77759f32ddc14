# Skyfolio update script
#
# Skyfolio runs this file at every start, from its working folder, to bring an
# existing catalogue's tables up to date. A catalogue records its version in
# the settings row named "Version"; a new catalogue starts at 1.0 and is
# brought to this release's version by the blocks at the end.
#
# Only blocks count; every line outside a block (like these) is ignored. A
# later release that changes the tables appends one block per version, in
# ascending order, shaped like this (drop the leading "#|" on each line):
#
#|# VERSION 1.1
#|alter table image
#|  add column location varchar(63);
#|update settings set value='1.1' where name='Version';
#|# END
#
# The rules the program applies:
# - A block opens with a line that starts with "# VERSION " and its version
#   number, and closes with a line that starts with "# END".
# - A block runs only when its version is above the catalogue's, so a block
#   applied on an earlier start is skipped once the catalogue records it.
# - Each statement ends with ";" and may span several lines. Everything up to
#   the line holding the ";" is sent as one statement, so put at most one
#   statement on a line and nothing after its ";".
# - The block's last statement must update the "Version" row to the block's
#   version: the program never writes it, and a block that does not record
#   its version runs again at every start.
# - The first statement the server rejects stops the script; what ran before
#   it stays applied, and the program warns that the update failed.

# The SHA-256 of the file each picture was imported from: a file imported
# before is recognised by its bytes, whatever its name. Rows imported earlier
# keep it empty (their source is not known). A catalogue made from this
# release's schema has the column already.
# VERSION 1.1
alter table image add column if not exists sourceHash char(64), add index if not exists image_sourceHash (sourceHash);
update settings set value='1.1' where name='Version';
# END
