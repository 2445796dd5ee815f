#pragma once
// The channel to the picture converter `tavirel` of the program folder, through which the
// conversion to version 5 passes every stored picture.
//
// "Init" makes a private temporary folder that only this user can read; "Conv" runs the
// converter as a child process on two files in that folder (no shell, the converter's fixed
// path, nothing from the database in the command) and waits for it; "Shut" removes the
// folder with everything in it. A picture is converted only when the converter ended with
// status 0 and left a regular file (not a link) that decodes as a picture; that file is then
// stored. Nothing is ever written to BMPS.
//
// The waits dispatch events but let no user input through (the conversion blocks it). After
// ConverterWaitSeconds without an end, label "35" is asked with the picture's description:
// No waits as long again, Yes stops the converter and gives the picture up. A run that fails
// (a status other than 0, a crash, no output, an output that does not decode) is run once
// more; a second failure gives the picture up. A converter that cannot be started at all
// ends the conversion with "DB35" and the converter's path (the runner undoes it first).
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>

namespace data::upgrade {

enum class ConverterCommand { Init, Conv, Shut };

// Seconds a converter run is waited for before label "35" is asked (tests shorten it).
extern double ConverterWaitSeconds;

// The converter program: "tavirel" in the program folder.
QString ConverterProgramPath();

// Removes the private folders (with their photos) of conversions whose program no longer
// runs: folders of the temporary folder named as "Init" names them, owned by this user, whose
// process id is not in use. Nothing else is touched.
void RemoveFoldersOfEndedConversions();

// "Init" and "Shut" as above, giving false. "Conv" converts the file `stem` + ".cmp" of the
// private folder into the file `stem` beside it; true when that file is a converted picture.
// `stem` must lie in the private folder (see ConverterStem); "Conv" without "Init" gives false.
bool SendConverterCommand(ConverterCommand command, const QString& stem = {},
                          const QString& description = {});

// The path of `name` in the private folder ("" when the folder is not made).
QString ConverterStem(const QString& name);

// Converts the client photo of the current row of ClientsTable (the caller positions it) when
// its flag is set (non-zero; a flag without a value marks no photo): stem "C" + k, description
// "Client " + k. A picture that is given up clears the flag and the path; its bytes stay. The
// row is stored when it had a photo. False when the photo was given up.
bool ConvertClientPicture(int32_t k);

// The same for both photos of the current row of JewelryTable (stems "J" + k + "1" and "2",
// description "Jewelry " + k), stored once. False when either photo was given up.
bool ConvertJewelryPictures(int32_t k);

// Converts the store logo of the current row of `artRow` (the 10Art row "Artwork") when it
// holds at least one byte: stem "logo", description "Store Logo, ArtWork". A logo that is
// given up keeps its picture. False when it was given up.
bool ConvertStoreLogoPicture(platform::dao::Recordset& artRow);

// Runs "Init" now and "Shut" when it goes out of scope, whichever way the scope ends.
class ConverterSession {
public:
    ConverterSession();
    ~ConverterSession();
    ConverterSession(const ConverterSession&) = delete;
    ConverterSession& operator=(const ConverterSession&) = delete;
};

} // namespace data::upgrade
