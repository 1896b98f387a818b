/*
 * Turns a loaded agent into what the web page needs: PNG pictures written through StagedFiles and
 * a JSON object that names them and places them in pixels. The agent's header holds its positions
 * in twips, so each one goes through Twips on its way out. write() saves the pictures first and
 * fills in the JSON only once all of them succeeded, then adds the animation that ticks() plays
 * out in advance. The mouth sheet is drawn from the cells the sprite holds at that moment, so the
 * show's speech must have been put through the sprite before write() is called.
 */
#include "AgentArt.h"

#include "AgentAnimation.h"
#include "AgentFormat.h"
#include "MersenneRandom.h"
#include "MouthSprite.h"
#include "MouthStyle.h"
#include "SkinOutline.h"
#include "StagedFiles.h"
#include "Twips.h"

#include <QJsonArray>
#include <QPainter>

namespace {

QJsonArray pair(const QPoint &p)
{
    return {p.x(), p.y()};
}

QPoint placeOf(const AgentHeader &header, int left, int top)
{
    return {Twips::toPixels(header.record(left)), Twips::toPixels(header.record(top))};
}

// The skin with what lies outside the window's outline left transparent.
QImage cutOut(const QImage &skin)
{
    QImage out(skin.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QRegion outline = SkinOutline::region(skin);
    QPainter painter(&out);
    // With an empty outline no clip is set and the whole skin is drawn; clipping to an empty
    // region would leave the picture fully transparent.
    if (!outline.isEmpty())
        painter.setClipRegion(outline);
    painter.drawImage(0, 0, skin);
    return out;
}

} // namespace

QRect AgentArt::mouthRect(const AgentData &agent)
{
    const AgentHeader &h = agent.header;
    return Twips::toPixels(QRect(h.record(AgentFormat::MouthLeft), h.record(AgentFormat::MouthTop),
        h.record(AgentFormat::MouthWidth), h.record(AgentFormat::MouthHeight)));
}

QJsonArray AgentArt::ticks(const AgentData &agent, int ms)
{
    const AgentHeader &h = agent.header;
    AgentAnimation animation;
    // Entry 0 stays 0 and means no face; a face whose picture is missing is also given as 0, so
    // the animation is never handed the number of a picture the page does not have.
    std::array<int, 8> faces {};
    for (int k = 1; k <= 7; ++k)
        faces[k] = agent.pictures[k].isNull() ? 0 : k;
    animation.setFaces(faces);
    const QPoint home(h.record(AgentFormat::EyesHomeLeft), h.record(AgentFormat::EyesHomeTop));
    animation.setEyes(home,
        {h.record(AgentFormat::EyesRightLimit), h.record(AgentFormat::EyesLeftLimit),
            h.record(AgentFormat::EyesLowerLimit), h.record(AgentFormat::EyesUpperLimit)});
    // The eyes start at home, the same place write() gives the page as "eyesHome", so the page's
    // first picture and the first tick agree.
    animation.setEyesPosition(home);
    animation.setEyesWander(h.eyesWander());
    // The generator the player starts with, never the clock.
    MersenneRandom random;
    QJsonArray out;
    // The first tick falls LoadInterval after the start, which the page learns as "firstTick". The
    // interval is read after tick() because a tick may change it: it is the wait until the next
    // tick, and it is also what moves elapsed on. Each tick adds four numbers, so tick n starts at
    // index 4 * n.
    for (int elapsed = AgentAnimation::LoadInterval; elapsed < ms;) {
        animation.tick(random);
        const QPoint eyes = animation.eyesPosition();
        out << animation.interval() << animation.shownFace() << Twips::toPixels(eyes.x())
            << Twips::toPixels(eyes.y());
        elapsed += animation.interval();
    }
    return out;
}

bool AgentArt::write(const AgentData &agent, const MouthSprite &mouth, const StagedFiles &files,
    const QString &folder, QJsonObject *out, QString *error)
{
    const QImage &skin = agent.pictures[AgentFormat::Skin];
    // Gives three results: Null when the agent has no such picture, which is no error, Undefined
    // when writing failed and *error is set, and otherwise the relative path for the page.
    const auto save = [&](const QString &name, const QImage &image) -> QJsonValue {
        if (image.isNull())
            return QJsonValue::Null;
        const QString relative = folder + u'/' + name;
        if (!files.writePng(relative, image, error))
            return QJsonValue::Undefined;
        return relative;
    };
    QJsonObject a;
    a[QStringLiteral("width")] = skin.width();
    a[QStringLiteral("height")] = skin.height();
    // The leading null stands for "no face", so a face number from the ticks indexes this array
    // directly.
    QJsonArray faces {QJsonValue::Null};
    for (int k = 1; k <= 7; ++k)
        faces << save(QStringLiteral("face%1.png").arg(k), agent.pictures[k]);
    const QJsonValue skinFile = save(QStringLiteral("skin.png"), cutOut(skin));
    const QJsonValue eyesFile = save(QStringLiteral("eyes.png"), agent.pictures[AgentFormat::Eyes]);
    const QRect m = mouthRect(agent);
    // A mouth under 4 pixels either way gets no sheet, and the page then finds no "mouth" entry at
    // all.
    const QJsonValue mouthFile = m.width() >= 4 && m.height() >= 4
        ? save(QStringLiteral("mouth.png"),
            mouth.render(m.size(), MouthStyle::fromSettings(agent.mouthSettings)))
        : QJsonValue(QJsonValue::Null);
    for (const QJsonValue &v : faces) {
        if (v.isUndefined())
            return false;
    }
    if (skinFile.isUndefined() || eyesFile.isUndefined() || mouthFile.isUndefined())
        return false;
    a[QStringLiteral("faces")] = faces;
    a[QStringLiteral("skin")] = skinFile;
    a[QStringLiteral("eyes")] = eyesFile;
    const AgentHeader &h = agent.header;
    a[QStringLiteral("faceAt")] = pair(placeOf(h, AgentFormat::FaceLeft, AgentFormat::FaceTop));
    a[QStringLiteral("eyesHome")]
        = pair(placeOf(h, AgentFormat::EyesHomeLeft, AgentFormat::EyesHomeTop));
    if (!mouthFile.isNull()) {
        // The page finds a cell from its number and these figures: with 16 columns, cell 18 is in
        // column 2 of row 1.
        a[QStringLiteral("mouth")] = QJsonObject {{QStringLiteral("sprite"), mouthFile},
            {QStringLiteral("x"), m.x()}, {QStringLiteral("y"), m.y()},
            {QStringLiteral("width"), m.width()}, {QStringLiteral("height"), m.height()},
            {QStringLiteral("columns"), MouthSprite::Columns},
            {QStringLiteral("cellWidth"), m.width() * MouthSprite::Scale},
            {QStringLiteral("cellHeight"), m.height() * MouthSprite::Scale}};
    }
    a[QStringLiteral("firstTick")] = AgentAnimation::LoadInterval;
    a[QStringLiteral("ticks")] = ticks(agent);
    *out = a;
    return true;
}
