/*
 * Starts the real player as a separate process, clicks its exit button and checks that it ends
 * normally, without a complaint about its browser profile. The click comes from outside, through
 * the X server: the helper finds the window by its title and works out the button's place with
 * MainLayout. Clicks are repeated until the process ends or the tries run out, as one sent too
 * early is lost.
 */
#include "ProjectFixture.h"
#include "TestMain.h"
#include "Twips.h"
#include "player/MainLayout.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Clicks the player's exit button in the top-level window whose title starts
// with prefix, as the mouse would. False when there is no such window.
bool clickExit(const QByteArray &prefix)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    bool sent = false;
    if (!xcb_connection_has_error(c)) {
        // Direct children of the first screen's root are searched, so a window that a window
        // manager has put inside a frame is not found.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        if (xcb_query_tree_reply_t *tree
            = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
            const xcb_window_t *windows = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                // The length counts units of four bytes, so up to 1024 bytes of the title come
                // back. The reply is null when the window has gone meanwhile.
                xcb_get_property_reply_t *name = xcb_get_property_reply(c,
                    xcb_get_property(
                        c, 0, windows[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                    nullptr);
                const bool match = name
                    && QByteArray(static_cast<const char *>(xcb_get_property_value(name)),
                        xcb_get_property_value_length(name))
                           .startsWith(prefix);
                free(name);
                xcb_get_geometry_reply_t *geometry = match
                    ? xcb_get_geometry_reply(c, xcb_get_geometry(c, windows[i]), nullptr)
                    : nullptr;
                if (!geometry)
                    continue;
                // Where the layout puts the button in a window of this size.
                MainLayout layout;
                // The layout counts in twips and the X server in pixels, so the size is converted
                // on the way in and the button's place on the way out.
                const QSize twips = Twips::fromPixels(QSize(geometry->width, geometry->height));
                layout.resize(twips.width(), twips.height());
                const QPoint at = Twips::toPixels(layout[MainLayout::ComExit]).center();
                free(geometry);
                for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
                    xcb_button_press_event_t event {};
                    event.response_type = type;
                    event.detail = 1;
                    event.root = root;
                    event.event = windows[i];
                    event.same_screen = 1;
                    event.event_x = int16_t(at.x());
                    event.event_y = int16_t(at.y());
                    event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
                    // With an empty event mask the event goes to the client that created the
                    // window, whatever events it selected.
                    xcb_send_event(c, 0, windows[i], XCB_EVENT_MASK_NO_EVENT,
                        reinterpret_cast<const char *>(&event));
                }
                sent = true;
            }
            free(tree);
        }
        // Requests wait in a buffer; without the flush the clicks could be dropped at the
        // disconnect.
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return sent;
}

} // namespace

// The real player, started and ended as a user would: it ends cleanly, saying nothing.
class tst_PlayerExit : public QObject
{
    Q_OBJECT

private slots:
    void exitEndsCleanly()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("needs the sound server that ./test starts");
        QTemporaryDir dir;
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        const QString project = fixture.write(dir.path());

        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // a lock of its own
        player.setProcessEnvironment(env);
        player.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"), {project});
        QVERIFY(player.waitForStarted());

        // The macro may evaluate its expression more than once, so more than one click can go out.
        QTRY_VERIFY_WITH_TIMEOUT(clickExit("Orvanta of :Nile"), 30000);
        bool ended = player.waitForFinished(5000);
        // Pressed again while the window was still opening and took no input; once
        // the exit runs, the window takes none either.
        for (int i = 0; i < 40 && !ended; ++i) {
            clickExit("Orvanta of :Nile");
            ended = player.waitForFinished(3000);
        }
        // Killing the player and waiting for it completes its output, so what it printed can be
        // shown with the failure.
        if (!ended) {
            player.kill();
            player.waitForFinished();
        }
        const QString errors = QString::fromLocal8Bit(player.readAllStandardError());
        QVERIFY2(ended, qPrintable(errors));
        // Qt WebEngine prints this when a profile is released while a page still uses it.
        QVERIFY2(
            !errors.contains(QStringLiteral("Release of profile requested")), qPrintable(errors));
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
    }
};

ORVANTA_TEST_MAIN(tst_PlayerExit)
#include "tst_playerexit.moc"
