# Skyfolio update script
#
# Skyfolio runs this file at every start, from its working folder, to bring an
# existing catalogue's tables up to date. A catalogue records its version in
# the settings row named "Version"; a new catalogue starts at 1.0, and the
# blocks at the end bring it to the version this release expects.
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

# The SHA-256 of the file each picture was imported from: a file imported
# before is recognised by its bytes, whatever its name. Rows imported earlier
# keep it empty (their source is not known). A catalogue made from this
# release's schema has the column already.
# VERSION 1.1
alter table image add column if not exists sourceHash char(64), add index if not exists image_sourceHash (sourceHash);
update settings set value='1.1' where name='Version';
# END
# VERSION 1.2
# Plate solving: where each picture points (one row per solved image) and the
# catalogued objects its field holds. The rows go with their image.
create table if not exists plate_solution (
  id int not null auto_increment primary key,
  imageId int not null,
  rightAscension double not null,
  declination double not null,
  arcsecPerPixel double not null,
  orientation double not null,
  parity int not null,
  fieldWidth double not null,
  fieldHeight double not null,
  wcsHeader text not null,
  solvedAt datetime not null,
  unique index plate_solution_imageId (imageId),
  foreign key (imageId) references image(id) on delete cascade
) engine=InnoDB;
create table if not exists field_object (
  id int not null auto_increment primary key,
  imageId int not null,
  designation varchar(15) not null,
  x double not null,
  y double not null,
  index field_object_imageId (imageId),
  index field_object_designation (designation),
  foreign key (imageId) references image(id) on delete cascade
) engine=InnoDB;
insert into settings(name, value) select 'settings_solveAfterImport', 'true' from dual
  where not exists (select 1 from settings where name='settings_solveAfterImport');
update settings set value='1.2' where name='Version';
# END

# The main list's columns as shown, as bytes, with an index for each sort
# direction: the list sorts in the statement, by character codes and
# case-sensitively, and reads only the page on screen. A catalogue made from
# this release's schema has them already.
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
