#!/usr/bin/env python3
"""Builds the program's object catalogue from the OpenNGC files.

    make_object_catalogue.py NGC.csv addendum.csv common_names.tsv OUTPUT [--overrides]

The output is UTF-8 text, one object a line, tab-separated:

    designations  name  type  constellation  ra  dec  major  minor  angle

designations: every NGC, IC, Messier and Caldwell number the object goes by,
comma-separated, its own first ("NGC224,M31"); a Dup row's number joins the
object it duplicates. ra and dec are J2000 degrees; major and minor are the
axes in arc-minutes, angle the position angle in degrees, each empty when the
data has none. The lines are sorted and nothing depends on the time or the
machine, so the same input gives the same bytes.

--overrides prints, after writing, every object whose name comes from our
table and differs from the data's first common name.
"""

import csv
import re
import sys

RANK = {"NGC": 0, "IC": 1, "M": 2, "C": 3}

TYPES = {
    "G": "Galaxy",
    "GPair": "Galaxy",
    "GTrpl": "Galaxy",
    "GGroup": "Galaxy Cluster",
    "OCl": "Open Cluster",
    "GCl": "Globular Cluster",
    "PN": "Planetary Nebula",
    "HII": "Emission Nebula",
    "EmN": "Emission Nebula",
    "Cl+N": "Emission Nebula",
    "RfN": "Reflection Nebula",
    "DrkN": "Dark Nebula",
    "SNR": "Supernova Remnant",
    "Neb": "Nebula",
    "*": "Star",
    "**": "Double Star",
    "*Ass": "Star Field",
}

# The IAU abbreviations of the program's constellation list.
CONSTELLATIONS = set(
    "And Ant Aps Aql Aqr Ara Ari Aur Boo CMa CMi CVn Cae Cam Cap Car Cas Cen Cep Cet Cha Cir Cnc Col Com CrA CrB "
    "Crt Cru Crv Cyg Del Dor Dra Equ Eri For Gem Gru Her Hor Hya Hyi Ind LMi Lac Leo Lep Lib Lup Lyn Lyr Men Mic "
    "Mon Mus Nor Oct Oph Ori Pav Peg Per Phe Pic PsA Psc Pup Pyx Ret Scl Sco Sct Ser Sex Sge Sgr Tau Tel TrA Tri "
    "Tuc UMa UMi Vel Vir Vol Vul".split())

NO_NAME = "-"


def fail(message):
    sys.exit("make_object_catalogue: " + message)


def read_rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter=";"))


def key(catalogue, number):
    return (catalogue, int(number))


def text(designation):
    return designation[0] + str(designation[1])


def own_designation(name):
    """The NGC, IC, Messier or Caldwell number a row is listed under, or None
    (component rows such as "NGC3690A" or "IC0080 NED01", and other catalogues)."""
    match = re.fullmatch(r"(NGC|IC|M|C)(\d+)", name)
    return key(match.group(1), match.group(2)) if match else None


def caldwell_numbers(identifiers):
    return [key("C", m.group(1)) for m in (re.fullmatch(r"\s*C\s*(\d+)\s*", i) for i in identifiers.split(",")) if m]


def sexagesimal(value, hours):
    match = re.fullmatch(r"([+-]?)(\d+):(\d+):(\d+(?:\.\d*)?)", value)
    if not match:
        return None
    degrees = int(match.group(2)) + int(match.group(3)) / 60 + float(match.group(4)) / 3600
    if hours:
        degrees *= 15
    return -degrees if match.group(1) == "-" else degrees


def read_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            match = re.fullmatch(r"(NGC|IC|M|C) (\d+)", fields[0])
            if len(fields) != 2 or not match or not fields[1]:
                fail(f"{path}:{number}: expected 'designation<TAB>name'")
            designation = key(match.group(1), match.group(2))
            if designation in names:
                fail(f"{path}:{number}: {fields[0]} is named twice")
            names[designation] = fields[1]
    missing = [f"M {n}" for n in range(1, 111) if ("M", n) not in names]
    missing += [f"C {n}" for n in range(1, 110) if ("C", n) not in names]
    if missing:
        fail(f"{path}: no row for " + ", ".join(missing))
    return names


def build(ngc_path, addendum_path, names_path):
    rows = read_rows(ngc_path) + read_rows(addendum_path)
    names = read_names(names_path)

    objects = []  # each: dict with designations list and the fields
    owner = {}  # designation -> object index
    duplicates = []  # (designation, designation of the master)
    skipped = {"nonexistent": 0, "component": 0, "dup without master": 0}
    no_constellation = 0

    def claim(designation, index):
        if designation in owner and owner[designation] != index:
            fail(f"{text(designation)} is given to two objects")
        if designation not in objects[index]["designations"]:
            objects[index]["designations"].append(designation)
        owner[designation] = index

    for row in rows:
        own = own_designation(row["Name"])
        kind = row["Type"]
        if kind == "NonEx":
            skipped["nonexistent"] += 1
            continue
        if kind == "Dup":
            master = None
            if row["NGC"]:
                master = own_designation("NGC" + row["NGC"].strip())
            elif row["IC"]:
                master = own_designation("IC" + row["IC"].strip())
            elif row["M"]:
                master = key("M", row["M"])
            if own and master:
                duplicates.append((own, master))
            else:
                skipped["dup without master"] += 1
            continue
        designations = [own] if own else []
        if row["M"]:
            designations.append(key("M", row["M"]))
        designations += caldwell_numbers(row["Identifiers"])
        if not designations:
            skipped["component"] += 1
            continue
        ra = sexagesimal(row["RA"], True)
        dec = sexagesimal(row["Dec"], False)
        if ra is None or dec is None:
            fail(f"{row['Name']}: no position")
        constellation = {"Se1": "Ser", "Se2": "Ser"}.get(row["Const"], row["Const"])
        if constellation and constellation not in CONSTELLATIONS:
            fail(f"{row['Name']}: unknown constellation {constellation}")
        if not constellation:
            no_constellation += 1
        common = row["Common names"].split(",")[0].strip()
        objects.append({
            "designations": [],
            "data_name": common,
            "type": TYPES.get(kind, "Other"),
            "constellation": constellation,
            "ra": ra,
            "dec": dec,
            "axes": [row["MajAx"].strip(), row["MinAx"].strip(), row["PosAng"].strip()],
        })
        for designation in designations:
            claim(designation, len(objects) - 1)

    # A duplicate may lead to another duplicate: follow the chain to a listed object.
    pointer = dict(duplicates)
    for own, master in duplicates:
        seen = {own}
        while master not in owner and master in pointer and master not in seen:
            seen.add(master)
            master = pointer[master]
        if master in owner:
            if own not in owner:
                claim(own, owner[master])
        else:
            skipped["dup without master"] += 1

    named_by = {}
    for designation, name in sorted(names.items(), key=lambda item: (RANK[item[0][0]], item[0][1])):
        if designation not in owner:
            fail(f"{text(designation)} is named in {names_path} but is not in the data")
        index = owner[designation]
        if index in named_by and names[named_by[index]] != name:
            fail(f"{text(designation)} and {text(named_by[index])} give one object two names")
        named_by.setdefault(index, designation)

    lines = []
    overrides = []
    for index, item in enumerate(objects):
        name = item["data_name"]
        if index in named_by:
            ours = names[named_by[index]]
            name = "" if ours == NO_NAME else ours
            if name != item["data_name"]:
                overrides.append((text(named_by[index]), item["data_name"], name))
        for field in [name] + item["axes"]:
            if "\t" in field or "\n" in field:
                fail(f"{text(item['designations'][0])}: a field holds a tab or a line break")
        # The object's own number first, the others after it in catalogue order.
        designations = item["designations"][:1] + sorted(item["designations"][1:], key=lambda d: (RANK[d[0]], d[1]))
        sort_key = (RANK[designations[0][0]], designations[0][1])
        fields = [",".join(text(d) for d in designations), name, item["type"], item["constellation"],
                  f"{item['ra']:.6f}", f"{item['dec']:.6f}"] + item["axes"]
        lines.append((sort_key, "\t".join(fields)))
    lines.sort()
    return [line for _, line in lines], overrides, skipped, no_constellation


HEADER = """\
# Skyfolio's object catalogue: NGC, IC, Messier and Caldwell objects.
# Derived from OpenNGC, by Mattia Verga (https://github.com/mattiaverga/OpenNGC),
# and shared under the same licence, CC BY-SA 4.0
# (https://creativecommons.org/licenses/by-sa/4.0/). Changes: rows of
# nonexistent objects and other catalogues left out, duplicates merged into the
# object they repeat, types and names mapped to the program's, positions in degrees.
# designations\tname\ttype\tconstellation\tra\tdec\tmajor\tminor\tangle
"""


def main(arguments):
    show_overrides = "--overrides" in arguments
    arguments = [a for a in arguments if a != "--overrides"]
    if len(arguments) != 4:
        sys.exit(__doc__)
    lines, overrides, skipped, no_constellation = build(*arguments[:3])
    with open(arguments[3], "w", encoding="utf-8", newline="\n") as out:
        out.write(HEADER)
        for line in lines:
            out.write(line + "\n")
    if show_overrides:
        print(f"{len(lines)} objects; left out: {skipped}; without a constellation: {no_constellation}")
        for designation, data_name, name in overrides:
            print(f"{designation}\t{data_name or '(none)'}\t->\t{name or '(none)'}")


if __name__ == "__main__":
    main(sys.argv[1:])
