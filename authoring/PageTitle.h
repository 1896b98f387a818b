#pragma once

#include <QString>

// The title a page gives itself: the text of an HTML page's <title>, with its
// character references read and its white space run together. Only web pages
// (.htm, .html, .xhtml) have one; text files and pictures do not.
namespace PageTitle {

// "" when the file is no web page, cannot be read or names no title. A title
// longer than a project can keep is cut at a word, ending in "…".
QString of(const QString &path);

} // namespace PageTitle
