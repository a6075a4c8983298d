#!/usr/bin/python3
"""Reads a calendar file back with python3-icalendar and python3-vobject and
compares its one event with what the test expects.

    lees_agenda.py BESTAND VERWACHT

VERWACHT is a JSON file with summary, location (null: none), description, start and
end (ISO date or date-time), alarm (the trigger as text) and dtstamp (ISO
date-time with its offset; optional). Exit code 0 when
both libraries agree with it; otherwise the differences on standard error.
"""
import json
import sys

import icalendar
import vobject

bestand, verwacht = sys.argv[1], json.load(open(sys.argv[2], encoding="utf-8"))
data = open(bestand, "rb").read()
fouten = []


def vergelijk(bron, wat, gekregen):
    if gekregen != verwacht[wat]:
        fouten.append(f"{bron} {wat}: {gekregen!r} in plaats van {verwacht[wat]!r}")


agenda = icalendar.Calendar.from_ical(data)
event = [c for c in agenda.walk("VEVENT")][0]
vergelijk("icalendar", "summary", str(event.get("SUMMARY")))
vergelijk("icalendar", "location", None if event.get("LOCATION") is None else str(event.get("LOCATION")))
vergelijk("icalendar", "description", str(event.get("DESCRIPTION")))
vergelijk("icalendar", "start", event.decoded("DTSTART").isoformat())
vergelijk("icalendar", "end", event.decoded("DTEND").isoformat())
alarm = [c for c in event.walk("VALARM")][0]
vergelijk("icalendar", "alarm", str(alarm.decoded("TRIGGER")))
vergelijk("icalendar", "summary", str(alarm.get("DESCRIPTION")))
if "dtstamp" in verwacht:
    vergelijk("icalendar", "dtstamp", event.decoded("DTSTAMP").isoformat())

v = vobject.readOne(data.decode("utf-8")).vevent
vergelijk("vobject", "summary", v.summary.value)
vergelijk("vobject", "location", v.location.value if hasattr(v, "location") else None)
vergelijk("vobject", "description", v.description.value)
vergelijk("vobject", "start", v.dtstart.value.isoformat())
vergelijk("vobject", "end", v.dtend.value.isoformat())
vergelijk("vobject", "alarm", str(v.valarm.trigger.value))
if "dtstamp" in verwacht:
    vergelijk("vobject", "dtstamp", v.dtstamp.value.isoformat())

if fouten:
    sys.stderr.write("\n".join(fouten) + "\n")
    sys.exit(1)
