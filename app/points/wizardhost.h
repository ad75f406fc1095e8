#pragma once
// IWizardHost: what the map-server wizard needs of the document that keeps
// its state: the map, the wizard's object list (with its genre table, both
// replaced by the genre dialogs' edited copies), the
// preview objects drawn while an object is entered, the marked position,
// the view's rubber band, showing an extent, and the template file the
// script is written from. The shell implements it. User-interface thread
// only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"

#include <memory>

class CGenreObjectList;
class CGenreTable;
class CKivMap;
class CWizardPreviews;
class IGenreHost;

class IWizardHost {
public:
    virtual CKivMap* GetWizardMap() = 0;
    virtual CGenreObjectList* GetWizardObjects() = 0;
    // The edited genre table and the object list made on it take the place
    // of the wizard's, which go (their objects already let their graphics
    // go to the new ones).
    virtual void ReplaceWizardGenres(std::unique_ptr<CGenreTable> pTable,
                                     std::unique_ptr<CGenreObjectList> pObjects) = 0;
    // What a script read into the wizard's list needs (its map and icons).
    virtual IGenreHost* GetWizardGenreHost() = 0;
    virtual CWizardPreviews* GetWizardPreviews() = 0;
    // The place the user last double-clicked on the map; FALSE without one.
    virtual BOOL GetMarkPosition(CLatLong* pPosition) = 0;
    // The view's rubber band armed for a rectangle; and, once one is
    // taken, the band ended and cleared and the frame back in its map
    // selection mode.
    virtual void BeginRangeSelection() = 0;
    virtual void EndRangeSelection() = 0;
    // Shows the rectangle between two corners (degrees) on the map.
    virtual void ShowExtent(const CLatLong& corner1, const CLatLong& corner2) = 0;
    // The template file ("templatefile" of the environment settings).
    virtual CString GetTemplateFile() = 0;

protected:
    ~IWizardHost() = default;
};
