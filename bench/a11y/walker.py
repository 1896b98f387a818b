#!/usr/bin/python3
# What a screen reader does to one program until it is told to stop (SIGTERM):
# it listens to the program's events and reads each event's source at once, and
# walks the program's whole accessible tree again and again. Prints a count now
# and then, and the roles it met at the end.
#   walker.py PROGRAM
import signal
import sys

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

program = sys.argv[1]
Atspi.set_timeout(2000, 5000)
stats = {'walks': 0, 'events': 0, 'nodes': 0}
roles = {}


def read(node):
    node.get_name()
    role = node.get_role_name()
    roles[role] = roles.get(role, 0) + 1
    node.get_state_set()
    node.get_description()
    node.get_index_in_parent()
    if node.get_text_iface() is not None:
        Atspi.Text.get_text(node, 0, min(Atspi.Text.get_character_count(node), 400))
    if node.get_component_iface() is not None:
        Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)


def walk(node, depth=0):
    count = 1
    try:
        read(node)
        children = node.get_child_count()
    except GLib.Error:
        return count  # gone meanwhile, as nodes of a page that is replaced go
    for i in range(children):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None and depth < 60:
            count += walk(child, depth + 1)
    return count


def on_event(event):
    stats['events'] += 1
    try:
        read(event.source)
        parent = event.source.get_parent()
        if parent is not None:
            read(parent)
        for i in range(min(event.source.get_child_count(), 20)):
            child = event.source.get_child_at_index(i)
            if child is not None:
                read(child)
        if isinstance(event.any_data, Atspi.Accessible):
            read(event.any_data)
    except GLib.Error:
        pass


def walk_program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        try:
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == program:
                stats['nodes'] = walk(app)
                stats['walks'] += 1
                if stats['walks'] % 50 == 0:
                    print(stats, flush=True)
        except GLib.Error:
            pass
    return True


def finish():
    print(stats, sorted(roles.items()), flush=True)
    Atspi.event_quit()
    return False


listener = Atspi.EventListener.new(on_event)
for kind in ('object:children-changed', 'object:state-changed', 'object:property-change',
             'object:text-changed', 'object:text-caret-moved', 'object:selection-changed',
             'object:active-descendant-changed', 'object:visible-data-changed',
             'window:activate', 'window:create', 'window:destroy', 'focus:'):
    listener.register(kind)
GLib.timeout_add(100, walk_program)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, finish)
Atspi.event_main()
