// The program's icon in the sizes 16 to 256, as "icon/<size>.png" under the
// output folder; each file is added to `files`.
#pragma once

#include <QString>
#include <QStringList>

bool DrawProgramIcons(const QString& out, QStringList& files);
