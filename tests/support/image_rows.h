#pragma once
/// Test helper: image records and rows, for tests and the benchmark alike.

#include <ostream>
#include <string>

#include "db/image_record.h"

/// A complete record, every field set (M 31, 2020-10-17, a favourite).
ImageRecord SampleImage();

/// The record at position `serial` (from 1) of a realistic catalogue:
/// varied object types, catalogue numbers, names, constellations, capture
/// dates over ten years, equipment, keywords and notes. The same serial
/// always gives the same record.
ImageRecord RealisticImage(int serial);

/// Inserts `record` through the store and gives its row the id `id`
/// (record.id follows). 0 or 1.
int InsertImageWithId(ImageRecord& record, int id);

/// The record's fields in table order, joined with "|" (decimals with one
/// digit): two records are equal when these are. Leaves out the id.
std::string ImageFields(const ImageRecord& record);

/// The stored row's columns in the same order and form as ImageFields;
/// "<none>" when there is no such row.
std::string StoredImageFields(int id);

/// The columns the main list shows: enough for tests of the list, its
/// filter and its sorting.
struct ListRow {
  int id;  ///< 0: the next id
  const char* date;
  const char* type;
  const char* numbers;
  const char* name;
  const char* constellation;
  const char* keywords;
  char favorite;
};

/// Inserts `row` with its id (or the next one). 0 or 1.
int InsertListRow(const ListRow& row);

/// Lets GoogleTest print a record in a failure message.
void PrintTo(const ImageRecord& record, std::ostream* out);
