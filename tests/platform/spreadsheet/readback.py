# Reads a workbook with openpyxl, a reader independent of ours, and prints what it holds as
# JSON: sheet order, the active sheet, cell values and types, formats, merges, print areas,
# column widths and defined names.
import json
import sys

import openpyxl


def main(path):
    wb = openpyxl.load_workbook(path)
    out = {"sheets": wb.sheetnames, "active": wb.active.title, "names": {}, "data": {}}
    for dn in wb.defined_names.definedName:
        out["names"][dn.name] = dn.attr_text
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                value = c.value
                if not isinstance(value, (str, int, float, bool)) and value is not None:
                    value = str(value)
                cells[c.coordinate] = {
                    "v": value,
                    "t": c.data_type,
                    "nf": c.number_format,
                    "border": c.border.left.style,
                }
        area = ws.print_area
        if isinstance(area, (list, tuple)):
            area = ",".join(area)
        widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
        out["data"][ws.title] = {
            "cells": cells,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "print_area": area,
            "widths": widths,
        }
    json.dump(out, sys.stdout, ensure_ascii=False)


main(sys.argv[1])
