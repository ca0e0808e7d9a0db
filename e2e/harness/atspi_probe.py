#!/usr/bin/env python3
"""Reads and acts on the Ombrel process's accessible tree through AT-SPI, as a screen reader does.

tree                 -> JSON list of {role, name, value, text, states, live, actions, box}
act NAME [ACTION]    -> performs ACTION (default: the first) of the accessible named NAME
"""
import json
import sys

import pyatspi

# WebKit's pages hang below the app: a card's controls lie a few dozen levels down.
MAX_DEPTH = 60


def app_roots():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and (app.name or "").lower() in ("ombrel", "com.ombrel.app"):
            yield app


def walk(node, depth=0):
    if node is None or depth > MAX_DEPTH:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:  # a node going away mid-walk
            continue
        yield from walk(child, depth + 1)


def describe(node):
    states = node.getState()
    entry = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "states": [pyatspi.stateToString(s) for s in states.getStates()],
        "live": "",
        "valuetext": None,
        "value": None,
        "text": None,
        "actions": [],
    }
    try:
        attributes = dict(a.split(":", 1) for a in node.getAttributes() if ":" in a)
        entry["live"] = attributes.get("live", attributes.get("container-live", ""))
        entry["valuetext"] = attributes.get("valuetext")
    except Exception:
        pass
    try:
        value = node.queryValue()
        entry["value"] = {"current": value.currentValue, "min": value.minimumValue, "max": value.maximumValue}
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        entry["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["box"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    try:
        action = node.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    return entry


def find(name):
    for root in app_roots():
        for node in walk(root):
            if node.name == name:
                return node
    raise SystemExit(f"no accessible named {name!r}")


def main(argv):
    command = argv[1] if len(argv) > 1 else "tree"
    if command == "tree":
        print(json.dumps([describe(n) for root in app_roots() for n in walk(root)]))
    elif command == "act":
        action = find(argv[2]).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        index = names.index(argv[3]) if len(argv) > 3 else 0
        print(json.dumps(action.doAction(index)))
    else:
        raise SystemExit(f"unknown command {command!r}")


if __name__ == "__main__":
    main(sys.argv)
