#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The voices espeak-ng offers, in its own order, numbered from 1 as the agent
// and the wizard count them.
class VoiceCatalog
{
public:
    struct Language
    {
        QString tag; // "en-gb"
        int priority = 5; // lower: the voice suits this language better
    };
    struct Voice
    {
        QString name; // "English (Great Britain)"
        QByteArray identifier; // "gmw/en": what espeak-ng loads
        std::vector<Language> languages;
    };

    VoiceCatalog() = default;
    explicit VoiceCatalog(std::vector<Voice> voices);

    int count() const { return int(m_voices.size()); }
    bool contains(int number) const { return number >= 1 && number <= count(); }
    // Only for numbers that contains() accepts.
    const Voice &voice(int number) const { return m_voices[size_t(number - 1)]; }
    // The voice that suits plain English best, else the best for any English
    // dialect, else voice 1; 0 when there are no voices at all.
    int defaultNumber() const;

private:
    std::vector<Voice> m_voices;
};
