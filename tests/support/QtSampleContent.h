#pragma once

#include "SampleContent.h"

#include <QMetaType>

// So that QtTest's `_data()` tables can hold lists of IDs.
Q_DECLARE_METATYPE(Ids)
