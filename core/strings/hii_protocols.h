// The HII protocols, as LocateHiiProtocols last found them. The driver does not load without them.
#pragma once

#include "uefi/hii_config_routing.h"
#include "uefi/hii_database.h"
#include "uefi/hii_font.h"
#include "uefi/hii_string.h"
#include "uefi/unicode_collation.h"

namespace qx {

extern EFI_HII_FONT_PROTOCOL* gHiiFont;
extern EFI_HII_DATABASE_PROTOCOL* gHiiDatabase;
extern EFI_HII_STRING_PROTOCOL* gHiiString;
extern EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting;

EFI_STATUS LocateHiiProtocols();

// The second version of Unicode Collation, else the first; null when there is neither.
EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation();

}  // namespace qx
