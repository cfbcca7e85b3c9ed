// The Qt headers most of the program's files include, compiled once and
// given to every file of the program's libraries, tests and benchmarks
// (src/CMakeLists.txt). Parsing them took about half of each file's
// compile time. Files still include what they use: this header only makes
// that cheaper.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
