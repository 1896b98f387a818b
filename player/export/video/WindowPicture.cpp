#include "WindowPicture.h"

#include "ButtonBar.h"
#include "MusicBar.h"
#include "PictureButton.h"
#include "ShowLook.h"
#include "ShowScript.h"
#include "StretchedImage.h"
#include "TextColour.h"
#include "TitleLabel.h"
#include "Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Where the player puts the agent window it adopts, in twips of its client area.
constexpr QPoint AgentPlace(-200, -250);

QCheckBox *makeAutoRead(QWidget *parent)
{
    auto *box = new QCheckBox(QStringLiteral("Auto Read"), parent);
    box->setStyleSheet(ShowLook::autoReadStyleSheet());
    // An exported show reads every page, as Auto Read does.
    box->setChecked(true);
    box->ensurePolished();
    return box;
}

} // namespace

QSize WindowPicture::minimumSize()
{
    QWidget scratch;
    MainLayout layout;
    layout.setAutoReadSize(Twips::fromPixels(makeAutoRead(&scratch)->sizeHint()));
    return Twips::toPixels(layout.minimumSize());
}

QSize WindowPicture::laidOutSize(const QSize &videoSize)
{
    const QSize least = minimumSize();
    const double scale = std::max({1.0, double(least.width()) / videoSize.width(),
        double(least.height()) / videoSize.height()});
    return QSize(
        int(std::ceil(videoSize.width() * scale)), int(std::ceil(videoSize.height() * scale)));
}

WindowPicture::WindowPicture(const ShowScript &script, const QSize &windowSize)
    : m_size(windowSize)
    , m_window(std::make_unique<QWidget>())
{
    QWidget *w = m_window.get();
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, script.backgroundColour());
    w->setPalette(pal);

    // Made back to front as the player makes them; the page view's place stays empty.
    QMap<MainLayout::Control, QWidget *> controls;
    auto *background = new StretchedImage(w);
    background->setPicture(script.backgroundPicture());
    controls[MainLayout::BKPicture] = background;
    controls[MainLayout::ImageBar] = new ButtonBar(w);
    QLabel *shadow = new TitleLabel(ShowLook::titleFont(), w);
    QLabel *title = new TitleLabel(ShowLook::titleFont(), w);
    QLabel *second = new TitleLabel(ShowLook::secondTitleFont(), w);
    shadow->setText(script.title());
    title->setText(script.title());
    second->setText(script.secondTitle());
    setTextColour(title, script.titleColour());
    setTextColour(shadow, script.shadowColour());
    setTextColour(second, script.secondTitleColour());
    controls[MainLayout::LabelCaptionShadow] = shadow;
    controls[MainLayout::LabelCaption] = title;
    controls[MainLayout::LabelSupervisors] = second;
    // The bar's buttons; a video never shows Resume.
    for (MainLayout::Control control :
        {MainLayout::ComNext, MainLayout::ComBack, MainLayout::ComTalke, MainLayout::ComStop,
            MainLayout::ComExit, MainLayout::ComMin, MainLayout::ComHelp}) {
        const ShowLook::BarButton look = ShowLook::barButton(control);
        controls[control] = new PictureButton(w, look.glyph, look.toolTip, look.caption);
    }
    auto *music = new MusicBar(w);
    controls[MainLayout::MP] = music;
    // The music plays under the show: its control shows Pause, as the player's does.
    if (!script.music().isEmpty()) {
        for (auto *button : music->findChildren<PictureButton *>()) {
            if (button->toolTip() == MusicBar::tr("Play music")) {
                button->setFace(Artwork::icon(Artwork::Glyph::Pause));
                button->setEnabled(true);
            }
        }
    }

    m_list = new QListWidget(w);
    m_list->setFont(ShowLook::pageListFont());
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(ShowLook::pageListStyleSheet());
    m_list->addItems(script.pageTitles());
    controls[MainLayout::List1] = m_list;
    QCheckBox *autoRead = makeAutoRead(w);
    controls[MainLayout::ComAutoRead] = autoRead;

    // The player's window at this size, once its opening animation is over.
    m_layout.setAutoReadSize(Twips::fromPixels(autoRead->sizeHint()));
    const QSize twips = Twips::fromPixels(windowSize);
    m_layout.resize(twips.width(), twips.height());
    int phase = 0;
    m_layout.startOpening();
    while (m_layout.openingFrame(phase, twips.width(), twips.height())) { }

    w->resize(windowSize);
    for (auto it = controls.cbegin(); it != controls.cend(); ++it)
        it.value()->setGeometry(Twips::toPixels(m_layout[it.key()]));
}

WindowPicture::~WindowPicture() = default;

QImage WindowPicture::picture(int row) const
{
    m_list->setCurrentRow(row);
    if (row < 0)
        m_list->clearSelection();
    // A list that is not shown does not follow its current row by itself;
    // the player's list scrolls just far enough to show it.
    else
        m_list->scrollToItem(m_list->item(row), QAbstractItemView::EnsureVisible);
    QImage image(m_size, QImage::Format_RGB32);
    image.fill(Qt::black);
    m_window->render(&image);
    return image;
}

QRect WindowPicture::pageRect() const
{
    return Twips::toPixels(m_layout[MainLayout::WB]);
}

QRect WindowPicture::listRect() const
{
    return m_list->geometry();
}

QPoint WindowPicture::agentAt() const
{
    return Twips::toPixels(QRect(AgentPlace, QSize())).topLeft();
}
