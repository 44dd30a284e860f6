#pragma once

namespace app {

// The user's folders that the program writes in: its data folder (the saved lookup) and its
// settings folder.
namespace UserFolders {

// The environment names these folders as bytes, and the program reads them as text in the
// current encoding. A name that is no valid text there would come back as another name (its
// invalid bytes replaced), and the program would write in a folder the user never named: such a
// name is fault 75, naming it.
void checkNames();

} // namespace UserFolders

} // namespace app
