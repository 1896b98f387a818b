#pragma once

#include "ProjectStep.h"

#include <QColor>

#include <array>

class ButtonBar;
class ColourLabel;
class MediaPane;
class PictureButton;
class QFrame;
class QLabel;
class QLineEdit;
class StretchedImage;
class TitlePreview;

// Wizard step 2: start video, background music, background picture and the
// four colours, previewed in a media pane and a mock-up of the title area.
class frm2 : public ProjectStep
{
    Q_OBJECT
public:
    explicit frm2(QWidget *parent = nullptr);

    // Colour 0 .. 3 (title, shadow, second title, background), as its label shows it.
    QColor colour(int index) const;
    // Sets the label and brings the mock-up up to date, as a colour choice does.
    void setColour(int index, const QColor &colour);
    // Stops the media pane.
    void stopPreview();

    // Records 4 to 6 (video, music, picture), then the colours 7 to 10.
    void load(const ProjectDocument &project, const QString &dataFolder) override;
    void fill(ProjectDocument &project) const override;
    QList<NamedFile> namedFiles() const override;
    bool showRecord(int record) override;
    QString fileRefusal(const NamedFile &file) const override;

    std::array<QLineEdit *, 8> CaptionText {};
    QLineEdit *Text1;
    QLineEdit *Text2;
    QLineEdit *Text3;
    // Video, music, picture.
    std::array<PictureButton *, 3> ComBrowse {};
    // Video, music.
    std::array<PictureButton *, 2> ComPreview {};
    QFrame *Shape2;
    std::array<ColourLabel *, 4> LColor {};
    TitlePreview *Viewing;
    StretchedImage *Image1;
    std::array<QLabel *, 3> LView {};
    MediaPane *MP;
    ButtonBar *Shape1;
    PictureButton *ComExit;
    PictureButton *ComBack;
    PictureButton *ComNext;

public slots:
    void ComBrowse_Click(int index);
    void ComPreview_Click(int index);
    void LColor_Click(int index);
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void ComBack_Click();
    void ComNext_Click();
    void ComExit_Click();
    void MP_MediaError(const QString &description);

private:
    void refreshViewing();
    // Video, music, picture: the boxes of records 4, 5 and 6.
    std::array<QLineEdit *, 3> fileBoxes() const { return {Text1, Text2, Text3}; }
};
