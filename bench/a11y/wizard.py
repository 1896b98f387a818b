#!/usr/bin/python3
# Takes a running Orvanta, through its accessible tree and real keys, to step 3
# with one page added and removed by the keyboard and the page list focused
# (wizard.py start PAGE); or tells whether it still answers with an empty page
# list (wizard.py check). Keys and clicks go through xdotool.
import subprocess
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

Atspi.set_timeout(20000, 30000)


def keys(*names):
    subprocess.run(['xdotool', 'key', '--delay', '60', *names], check=True)


def type_text(text):
    subprocess.run(['xdotool', 'type', '--delay', '15', text], check=True)


def click(node):
    r = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    subprocess.run(['xdotool', 'mousemove', str(r.x + r.width // 2), str(r.y + r.height // 2),
                    'click', '1'], check=True)


def program(timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == 'Orvanta':
                return app
        time.sleep(0.2)
    sys.exit('Orvanta is not on the accessibility bus')


def matches(node, name, role, state):
    return (node.get_name() == name and node.get_role_name() == role
            and node.get_state_set().contains(state))


def find(name, role, state=Atspi.StateType.SHOWING, timeout=30):
    # The page's own nodes are not the window's controls: the search stays out.
    def search(node):
        if matches(node, name, role, state):
            return node
        if node.get_role_name() == 'document web':
            return None
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            found = child and search(child)
            if found:
                return found
        return None
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = search(program())
            if found:
                return found
        except GLib.Error:
            pass
        time.sleep(0.2)
    sys.exit('not found: %s (%s)' % (name, role))


def press(name):
    find(name, 'push button').do_action(0)


def wait_rows(count, timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        if find('Pages', 'list').get_child_count() == count:
            return
        time.sleep(0.1)
    sys.exit('the page list did not come to %d rows' % count)


def start(page):
    press('Four Steps to create new Project')
    click(find('Project title', 'text', Atspi.StateType.EDITABLE))
    type_text('Keyboard walk')
    click(find('Orvi.Agent', 'list item'))
    press('Next')
    find('Step 2: Video, Music and Colors', 'filler')
    press('Next')
    wait_rows(0)
    press('Browse')
    time.sleep(1)  # the dialog opens with its file name box focused
    type_text(page)
    keys('Return')
    wait_rows(1)
    time.sleep(0.5)
    keys('Tab', 'Tab', 'Tab', 'space')  # title box, list, Browse, Remove
    time.sleep(0.8)
    keys('Return')  # Yes
    wait_rows(0)
    keys('shift+Tab', 'shift+Tab')


if sys.argv[1] == 'start':
    start(sys.argv[2])
else:
    wait_rows(0, timeout=30)
print('Orvanta answers, the page list is empty')
