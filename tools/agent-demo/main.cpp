// agent-demo: shows an agent on a sample slide, animating and speaking, the way
// the programs host it. ./run agent [AGENT] [--say TEXT] [--quit-after SECONDS]
#include "AgentWindow.h"
#include "AppFolder.h"
#include "FrmAgent.h"
#include "QtPrompts.h"
#include "SpeechControl.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A plain slide for the agent to sit on.
class Slide : public QWidget
{
public:
    // The wide left margin keeps the text clear of the agent, which main places at the lower left.
    // The labels are made without a parent; the layout hands them to the slide, which then deletes
    // them.
    Slide()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(260, 60, 40, 40);
        auto *title = new QLabel(QStringLiteral("Meet your guide"));
        title->setStyleSheet(QStringLiteral("font-size: 26pt; font-weight: bold; color: #1C2448;"));
        auto *text = new QLabel(
            QStringLiteral("The agent sits on the presentation window, reads each page aloud and "
                           "keeps the audience company: now and then it blinks, smiles or wonders, "
                           "and its eyes wander a little."));
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("font-size: 13pt; color: #2B3768;"));
        layout->addWidget(title);
        layout->addWidget(text);
        layout->addStretch();
        resize(720, 420);
        setWindowTitle(QStringLiteral("Orvanta agent"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(0xF4, 0xF7, 0xFC));
        sky.setColorAt(1, QColor(0xD6, 0xE2, 0xF3));
        painter.fillRect(rect(), sky);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("agent-demo"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    // Installed before the agent loads, since a failed load is reported through
    // Prompts::current(). It lives on main's stack until the program ends.
    QtPrompts prompts(QStringLiteral("Orvanta agent"));
    Prompts::install(&prompts);

    QString agent = QStringLiteral("Orvi.Agent");
    QString sentence
        = QStringLiteral("Hello! I am Orvi. I will read every page of your presentation aloud.");
    int quitAfter = 0;
    const QStringList args = app.arguments().mid(1);
    // The ++i steps over an option's value so that it is not taken for the agent's name. If
    // several names are given, the last one wins. toInt gives 0 for text that is no number, which
    // leaves the quit timer off.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--say") && i + 1 < args.size())
            sentence = args[++i];
        else if (args[i] == QLatin1String("--quit-after") && i + 1 < args.size())
            quitAfter = args[++i].toInt();
        else
            agent = args[i];
    }

    Slide slide;
    slide.show();

    FrmAgent *window = AgentWindow::get();
    QString error;
    if (!window->LoadAgent(agent, &error)) {
        Prompts::current().message(error, Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return 1;
    }
    // As the player does: adopt first, then place within the client area; the
    // bust stands on the slide's lower edge.
    window->adoptInto(&slide);
    // 450 twips are 30 pixels at 15 twips each. With a 420-pixel slide and an agent 100 pixels
    // high, the top goes to 320 pixels, or 4800 twips.
    window->moveTwips(450, Twips::fromPixels(slide.height() - window->height()));
    Voice().setSpeed(160);
    AgentWindow::SpeakText(sentence);

    // What is being said, in a bubble beside the agent while it speaks.
    auto *bubble = new QLabel(sentence, &slide);
    bubble->setWordWrap(true);
    bubble->setStyleSheet(
        QStringLiteral("background: white; color: #1C2448; font-size: 12pt; padding: 10px 14px;"
                       "border: 2px solid #2B3768; border-radius: 14px;"));
    // Measured from the agent's right edge, so this must come after moveTwips.
    bubble->setGeometry(window->geometry().right() + 8, slide.height() - 190, 380, 80);
    QTimer speaking;
    // Checked every 200 ms. exists() comes first, so Voice() is not asked once the agent is gone.
    // With bubble as the context object, the calls end when the bubble is deleted.
    QObject::connect(&speaking, &QTimer::timeout, bubble,
        [bubble] { bubble->setVisible(AgentWindow::exists() && Voice().isSpeaking()); });
    speaking.start(200);
    bubble->show();

    if (quitAfter > 0)
        QTimer::singleShot(quitAfter * 1000, &app, &QApplication::quit);
    const int status = app.exec();
    // Runs while the slide and the application still exist; both are destroyed only when main
    // returns.
    AgentWindow::unload();
    return status;
}
