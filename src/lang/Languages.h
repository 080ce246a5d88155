#pragma once

#include <QString>

// Text of one id of the text table in the current language.
QString LangText(int id);
