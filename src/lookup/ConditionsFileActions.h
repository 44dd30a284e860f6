#pragma once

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
// conditions become the condition record, as the editor's Done stores them, and the ranges that
// hold nothing and the items that the host's lists do not hold are told in one box. True once
// the record holds them.
bool open(QWidget* parent, host::DropDownListTable& lists);

// "Save Conditions As...": the condition record, as a file the user names, written to a new file
// that then takes the old one's place, so that a failed save leaves no half-written file; a
// failure is told.
void save(QWidget* parent);

} // namespace ConditionsFileActions

} // namespace lookup
