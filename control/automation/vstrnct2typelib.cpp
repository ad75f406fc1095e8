/*
 * Lays out the type library's enumerations as constant data: arrays pair names with values, kEnums
 * joins each array to its enumeration's name and help string, and one exported table holds the
 * whole for the module's declaration and registration.
 */
#include "vstrnct2typelib.h"

#include "controlcore/typelibenums.h"
#include "resources/vstrnct2ocx/searchdispids.h"

namespace vstrnct2 {

namespace {

constexpr CTypeLibConstant kIconTypeConstants[] = {{"itLarge", 0}, {"itSmall", 1}};

constexpr CTypeLibConstant kVisibleTextConstants[] = {{"vtInvisible", 0}, {"vtVisibleAll", 1}, {"vtVisibleIcon", 2}};

// The values come from the search constants themselves, so the published numbers follow them.
// Client code is written against the names, so renaming one breaks it.
constexpr CTypeLibConstant kSearchResultConstatnts[] = {
    {"srSuccess", srSuccess},
    {"srNotSupport", srNotSupport},
    {"srFailedGetSearchFilePath", srFailedGetSearchFilePath},
    {"srCD_ROMNotExist", srCD_ROMNotExist},
    {"srDriveNotExist", srDriveNotExist},
    {"srFailedSearchFileOpen", srFailedSearchFileOpen},
    {"srFailedSearchFileRead", srFailedSearchFileRead},
    {"srAnalyzeChoPart", srAnalyzeChoPart},
    {"srAnalyzeChoNone", srAnalyzeChoNone},
    {"srAnalyzeCityNone", srAnalyzeCityNone},
    {"srAnalyzeCityAmbigous", srAnalyzeCityAmbigous},
};

constexpr CTypeLibConstant kSearchKindConstants[] = {{"skAddressSearch", skAddressSearch}};

constexpr CTypeLibEnum kEnums[] = {
    {"FillStyleConstants", "FillStyleﾌﾟﾛﾊﾟﾃｨで指定する定数", controlcore::kFillStyleConstants},
    {"LayerModeConstants", "MoveToﾒｿｯﾄﾞのﾊﾟﾗﾒｰﾀLayerModeで指定する定数", controlcore::kLayerModeConstants},
    {"IntersectResults", nullptr, controlcore::kIntersectResults},
    {"IconTypeConstants", "IconCollectｵﾌﾞｼﾞｪｸﾄのGetIconﾒｿｯﾄﾞのﾊﾟﾗﾒｰﾀIconTypeで指定する定数", kIconTypeConstants},
    {"VisibleTextConstants", "VisibleTextﾌﾟﾛﾊﾟﾃｨで指定する定数", kVisibleTextConstants},
    {"SearchResultConstatnts", "検索ｵﾌﾞｼﾞｪｸﾄのSearchﾒｿｯﾄﾞの返り値", kSearchResultConstatnts},
    {"SearchKindConstants", "検索の種別", kSearchKindConstants},
};

} // namespace

// A const at namespace scope is internal by default; the header's extern declaration lets other
// sources link to this table.
const CTypeLibTable kVstrnMap2TypeLib{"VstrnMap2Lib", "VistranoMap2 Control module", kEnums};

} // namespace vstrnct2
