# Skyfolio update script
#
# Skyfolio runs this file at every start, from its working folder, to bring an
# existing catalogue's tables up to date. A catalogue records its version in
# the settings row named "Version". A new catalogue is made with the tables
# of the newest release but starts at 1.0: so every block adds only what is
# not there yet ("if not exists"), and on a new catalogue it just records its
# version.
#
# Only blocks count; every line outside a block (like these) is ignored. A
# later release that changes the tables appends one block per version, in
# ascending order, shaped like this (drop the leading "#|" on each line):
#
#|# VERSION 1.1
#|alter table image
#|  add column if not exists location varchar(63);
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

# VERSION 1.3
alter table image
  add column if not exists listFavorite tinyint as (coalesce(ascii(rtrim(favorite)) = 89, 0)) virtual,
  add column if not exists listType varbinary(124) as (cast(coalesce(type, '') as binary)) virtual,
  add column if not exists listName varbinary(260) as (cast(case when char_length(coalesce(catalogNumbers, '')) = 0
    then coalesce(name, '') when char_length(coalesce(name, '')) = 0 then catalogNumbers
    else concat(catalogNumbers, ' - ', name) end as binary)) virtual,
  add column if not exists listConstellation varbinary(28) as (cast(coalesce(constellation, '') as binary)) virtual,
  add column if not exists listKeywords varbinary(252) as (cast(coalesce(keywords, '') as binary)) virtual,
  add index if not exists image_captureDateDown (captureDate desc, id),
  add index if not exists image_listFavorite (listFavorite),
  add index if not exists image_listFavoriteDown (listFavorite desc, id),
  add index if not exists image_listType (listType),
  add index if not exists image_listTypeDown (listType desc, id),
  add index if not exists image_listName (listName),
  add index if not exists image_listNameDown (listName desc, id),
  add index if not exists image_listConstellation (listConstellation),
  add index if not exists image_listConstellationDown (listConstellation desc, id),
  add index if not exists image_listKeywords (listKeywords),
  add index if not exists image_listKeywordsDown (listKeywords desc, id);
update settings set value='1.3' where name='Version';
# END

