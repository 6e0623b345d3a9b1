// What the screens' files parse: the common standard headers and the Qt
// Widgets headers they mostly use. Qt's targets compile position
// independent, so they share a header of their own.
#pragma once

#include "common.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>
