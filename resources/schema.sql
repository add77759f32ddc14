-- A new, empty Skyfolio catalogue: its four tables and the rows the program
-- expects. Run once, by skyfolio-create-catalogue, in a new database (the
-- embedded server's "db", or an empty database on a MariaDB server) whose
-- character set and collation the tool sets as below.
--
-- Text is utf8mb4 throughout, compared case-insensitively but accent-
-- sensitively. Column widths are in characters, as are the program's record
-- fields, so a column holds its field whole in any language.

create table image (
  id int not null auto_increment primary key,
  name varchar(31),
  captureDate date,
  catalogNumbers varchar(31),
  type varchar(31),
  scope varchar(63),
  aperture int,
  focalLength int,
  fRatio decimal(8,1),
  camera varchar(31),
  filter varchar(31),
  keywords varchar(63),
  favorite char(1),
  exposure varchar(255),
  notes varchar(255),
  phaseOfMoon int,
  constellation varchar(7),
  -- SHA-256 of the file the picture was imported from, in hex; empty for
  -- pictures whose source is not known (pasted, or imported before 1.1).
  sourceHash char(64),
  -- The main list's columns as shown, as bytes: the list sorts by them
  -- (and by captureDate), by character codes and case-sensitively, NULL as
  -- empty, ties by id ascending in either direction. The ids' own text
  -- order is worked out from the ids.
  listFavorite tinyint as (coalesce(ascii(rtrim(favorite)) = 89, 0)) virtual,
  listType varbinary(124) as (cast(coalesce(type, '') as binary)) virtual,
  listName varbinary(260) as (cast(case when char_length(coalesce(catalogNumbers, '')) = 0 then coalesce(name, '')
    when char_length(coalesce(name, '')) = 0 then catalogNumbers
    else concat(catalogNumbers, ' - ', name) end as binary)) virtual,
  listConstellation varbinary(28) as (cast(coalesce(constellation, '') as binary)) virtual,
  listKeywords varbinary(252) as (cast(coalesce(keywords, '') as binary)) virtual,
  index image_captureDate (captureDate),
  index image_catalogNumbers (catalogNumbers),
  index image_sourceHash (sourceHash),
  index image_captureDateDown (captureDate desc, id),
  index image_listFavorite (listFavorite),
  index image_listFavoriteDown (listFavorite desc, id),
  index image_listType (listType),
  index image_listTypeDown (listType desc, id),
  index image_listName (listName),
  index image_listNameDown (listName desc, id),
  index image_listConstellation (listConstellation),
  index image_listConstellationDown (listConstellation desc, id),
  index image_listKeywords (listKeywords),
  index image_listKeywordsDown (listKeywords desc, id)
) engine=InnoDB;

create table scope (
  id int not null auto_increment primary key,
  description varchar(31),
  aperture int,
  focalLength int,
  fRatio decimal(8,1),
  index scope_description (description)
) engine=InnoDB;

create table camera (
  id int not null auto_increment primary key,
  description varchar(31),
  pixelSize decimal(8,2),
  xRes int,
  yRes int,
  width decimal(8,2),
  height decimal(8,2),
  index camera_description (description)
) engine=InnoDB;

-- Single settings have one row; a choice list has one row per entry, kept in
-- the order of id.
create table settings (
  id int not null auto_increment primary key,
  name varchar(64) not null,
  value varchar(255),
  index settings_name (name)
) engine=InnoDB;

insert into settings(name, value) values
  ('Version', '1.0'),
  ('filter_type', ''),
  ('filter_year', '0'),
  ('filter_month', '0'),
  ('filter_catalog numbers', ''),
  ('filter_name', ''),
  ('filter_constellation', ''),
  ('filter_keywords', ''),
  ('filter_favorite', 'false'),
  ('import_scope', ''),
  ('import_camera', ''),
  ('import_filter', ''),
  ('import_exposure', ''),
  ('settings_slideShowInterval', '3');

insert into settings(name, value) values
  ('type', 'Asteroid'),
  ('type', 'Comet'),
  ('type', 'Dark Nebula'),
  ('type', 'Double Star'),
  ('type', 'Emission Nebula'),
  ('type', 'Galaxy'),
  ('type', 'Galaxy Cluster'),
  ('type', 'Globular Cluster'),
  ('type', 'Meteor'),
  ('type', 'Milky Way'),
  ('type', 'Moon'),
  ('type', 'Nebula'),
  ('type', 'Open Cluster'),
  ('type', 'Other'),
  ('type', 'Planet'),
  ('type', 'Planetary Nebula'),
  ('type', 'Reflection Nebula'),
  ('type', 'Star'),
  ('type', 'Star Field'),
  ('type', 'Sun'),
  ('type', 'Supernova Remnant'),
  ('type', 'Variable Star');

insert into settings(name, value) values
  ('constellation', 'And'),
  ('constellation', 'Ant'),
  ('constellation', 'Aps'),
  ('constellation', 'Aql'),
  ('constellation', 'Aqr'),
  ('constellation', 'Ara'),
  ('constellation', 'Ari'),
  ('constellation', 'Aur'),
  ('constellation', 'Boo'),
  ('constellation', 'CMa'),
  ('constellation', 'CMi'),
  ('constellation', 'CVn'),
  ('constellation', 'Cae'),
  ('constellation', 'Cam'),
  ('constellation', 'Cap'),
  ('constellation', 'Car'),
  ('constellation', 'Cas'),
  ('constellation', 'Cen'),
  ('constellation', 'Cep'),
  ('constellation', 'Cet'),
  ('constellation', 'Cha'),
  ('constellation', 'Cir'),
  ('constellation', 'Cnc'),
  ('constellation', 'Col'),
  ('constellation', 'Com'),
  ('constellation', 'CrA'),
  ('constellation', 'CrB'),
  ('constellation', 'Crt'),
  ('constellation', 'Cru'),
  ('constellation', 'Crv'),
  ('constellation', 'Cyg'),
  ('constellation', 'Del'),
  ('constellation', 'Dor'),
  ('constellation', 'Dra'),
  ('constellation', 'Equ'),
  ('constellation', 'Eri'),
  ('constellation', 'For'),
  ('constellation', 'Gem'),
  ('constellation', 'Gru'),
  ('constellation', 'Her'),
  ('constellation', 'Hor'),
  ('constellation', 'Hya'),
  ('constellation', 'Hyi'),
  ('constellation', 'Ind'),
  ('constellation', 'LMi'),
  ('constellation', 'Lac'),
  ('constellation', 'Leo'),
  ('constellation', 'Lep'),
  ('constellation', 'Lib'),
  ('constellation', 'Lup'),
  ('constellation', 'Lyn'),
  ('constellation', 'Lyr'),
  ('constellation', 'Men'),
  ('constellation', 'Mic'),
  ('constellation', 'Mon'),
  ('constellation', 'Mus'),
  ('constellation', 'Nor'),
  ('constellation', 'Oct'),
  ('constellation', 'Oph'),
  ('constellation', 'Ori'),
  ('constellation', 'Pav'),
  ('constellation', 'Peg'),
  ('constellation', 'Per'),
  ('constellation', 'Phe'),
  ('constellation', 'Pic'),
  ('constellation', 'PsA'),
  ('constellation', 'Psc'),
  ('constellation', 'Pup'),
  ('constellation', 'Pyx'),
  ('constellation', 'Ret'),
  ('constellation', 'Scl'),
  ('constellation', 'Sco'),
  ('constellation', 'Sct'),
  ('constellation', 'Ser'),
  ('constellation', 'Sex'),
  ('constellation', 'Sge'),
  ('constellation', 'Sgr'),
  ('constellation', 'Tau'),
  ('constellation', 'Tel'),
  ('constellation', 'TrA'),
  ('constellation', 'Tri'),
  ('constellation', 'Tuc'),
  ('constellation', 'UMa'),
  ('constellation', 'UMi'),
  ('constellation', 'Vel'),
  ('constellation', 'Vir'),
  ('constellation', 'Vol'),
  ('constellation', 'Vul');

insert into settings(name, value) values
  ('filter', 'None'),
  ('filter', 'L'),
  ('filter', 'R'),
  ('filter', 'G'),
  ('filter', 'B'),
  ('filter', 'Ha'),
  ('filter', 'OIII'),
  ('filter', 'SII'),
  ('filter', 'Hb'),
  ('filter', 'UV/IR Cut'),
  ('filter', 'Light Pollution'),
  ('filter', 'Dual Band'),
  ('filter', 'Tri Band'),
  ('filter', 'Solar'),
  ('filter', 'Methane');
