#pragma once

#include <QString>

class QWidget;

namespace host {
class DropDownListTable;
}

namespace lookup {

// What the main dialog's "Conditions" menu does with conditions files, the files that
// `orvalen lookup --conditions` reads.
namespace ConditionsFileActions {

// "Open Conditions...": the user picks a file, in the folder last used, which is read as the
// command line reads it, days named from today resolved now. A file that cannot be read or holds
// problems is told in one box, every problem with its place, and nothing changes. Otherwise its
// conditions become the condition record, as the editor's Done stores them, and one box tells
// the days that dates counted from today stand for today, the ranges that hold nothing and the
// items that the host's lists do not hold. True once the record holds them; the file is then the
// newest of the recent files.
bool open(QWidget* parent, host::DropDownListTable& lists);

// An entry of the recent files: `path` opened as open() opens the file the user picks. A file
// that has gone is told and taken off the list; false then.
bool openRecent(host::DropDownListTable& lists, const QString& path);

// "Save Conditions As...": the condition record, as a file the user names (with the days it
// counts from today named so, version 2, else version 1), written to a new file
// that then takes the old one's place, so that a failed save leaves no half-written file; a
// failure is told. A file saved is the newest of the recent files.
void save(QWidget* parent);

} // namespace ConditionsFileActions

} // namespace lookup
