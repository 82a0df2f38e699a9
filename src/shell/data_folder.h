#pragma once
// The folder the game keeps its files in, chosen before anything reads one. The game names its
// files relative to its current folder; that is the folder it was started in when the data
// archive brikko.dat is there (a build folder, a folder of old files), else the player's own
// data folder, $XDG_DATA_HOME/brikko (by default ~/.local/share/brikko), made when missing and
// given the archive installed with the program as a link.

#include <optional>
#include <string>

namespace brikko {

// What the choice looks at.
struct DataFolderPlaces {
    std::string current;                 // the folder the program was started in
    std::optional<std::string> home;     // $HOME, when set
    std::optional<std::string> dataHome; // $XDG_DATA_HOME, when set
    // The archive installed with the program, a full path; empty when its place is unknown,
    // and then `archiveUnknown` says why.
    std::string archive;
    std::string archiveUnknown;
};

struct DataFolderChoice {
    enum class Folder { Current, DataFolder, Refused };
    // What became of the data folder's brikko.dat.
    enum class Archive {
        Untouched,    // the current folder's own, or the choice was refused
        Linked,       // a link to the installed archive made, or one to elsewhere replaced
        LinkKept,     // the link was already right
        CopyReplaced, // a copy older than the installed archive replaced by a newer copy
        CopyKept,     // a copy as new as the installed archive, or newer
    };
    Folder folder = Folder::Refused;
    Archive archive = Archive::Untouched;
    bool made = false; // the data folder was made now
    std::string path;  // the folder chosen
    // Why the choice was refused, as the player reads it: a sentence that names the folder.
    std::string reason;
};

// The program's places: its current folder, its environment, and the archive where the build
// installs it relative to the program (or, in a build folder, the one beside the program).
DataFolderPlaces programDataFolderPlaces();

// Chooses the folder and readies the data folder (made, archive linked); enters neither.
DataFolderChoice chooseDataFolder(const DataFolderPlaces& places);

// Chooses as above and makes the folder chosen the current folder; a folder that cannot be
// entered refuses the choice.
DataFolderChoice enterDataFolder(const DataFolderPlaces& places);

} // namespace brikko
