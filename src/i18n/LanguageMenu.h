// The items of the "&Langues" menu: one checkable item per language file
// found in the program's folder.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;

// Appends to `languageMenu` one item per entry of `programDir` whose name
// matches "*.lang" (files and folders, hidden ones too, with the file
// system's case rule). The folder listing has no stable order of its own
// on Linux, so the entries are sorted by name to keep the menu the same from
// one start to the next. Item n (from 1) is named "MnuLngAuto<n>", shows the
// file name literally and holds it as its hint; all items are in one
// exclusive group, and the one whose name equals `languageFile`, with regard
// to case, is checked. The items are children of `languageMenu`.
QList<QAction*> BuildLanguageMenu(QMenu* languageMenu, const QString& programDir, const QString& languageFile);
