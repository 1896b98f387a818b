#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <filesystem>

// The local files a web page uses: src, poster, srcset, background and object
// data addresses, href to anything but another page, and CSS url() and @import
// in the page and in its local style sheets, each sheet read relative to itself. Addresses of other
// schemes (http:, data:, mailto:, javascript:) and bare #fragments are not
// files and are left out. Only what lies in the page's own folder or below it
// can travel with the page; links are resolved, so one that leads out counts
// as outside, and nothing outside is ever read. Paths are kept as bytes, so a
// name in any encoding is found. Needs no display.
class PageReferences
{
    Q_DECLARE_TR_FUNCTIONS(PageReferences)

public:
    enum class Place {
        Inside, // in the page's folder or below: travels with the page
        Outside, // above the page's folder, or a link that leads out
        Absolute, // an absolute path or file: address
        Missing, // would lie inside, but no such file is there
    };

    struct Reference
    {
        Place place = Place::Missing;
        // Where it lies; empty for an absolute address that names no file here.
        std::filesystem::path path;
        // Inside and Missing: its place relative to the page's folder.
        std::filesystem::path relative;
        // As a message names it: "img/cells.png", "../shared/logo.png", "/home/ann/a.png".
        QString shown;
    };

    // Whether a file is a web page whose references count (.htm, .html).
    static bool isWebPage(const QString &path);

    // Every file the page at pagePath uses, each once, in the order met. A page
    // that cannot be read uses nothing.
    static QList<Reference> of(const std::filesystem::path &pagePath);

    // "cells.html uses ../shared/logo.png, which is outside the page's folder
    // and is not copied"; "" for a reference inside.
    static QString problem(const QString &pageName, const Reference &reference);
};
