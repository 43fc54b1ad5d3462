#pragma once

#include "moduledef.h"
#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleFormManager;

// Schedule E and Schedule F for Form 1040, lines 17 and 18.
struct RentalsAndFarms {
    // Schedule E, Part I and Form 4835 (line 40) before the passive loss limit, and Part II:
    // the ordinary income or loss of the partnership and S corporation K-1s (box 1), taken as
    // nonpassive; the K-1s' net rental real estate (box 2) joins the rentals.
    std::int64_t rentals = 0;
    std::int64_t partnerships = 0;
    // Schedule E, Part I alone: the net rents and royalties of the properties, which count as
    // investment income for the earned income credit.
    std::int64_t rentsAndRoyalties = 0;
    // Schedule F, line 36: net farm profit or loss, the taxpayer's and the spouse's (SPOUSE).
    std::int64_t farm[2] = {0, 0};
    bool anyRental = false; // Schedule E, K-1 or Form 4835 copies
    bool anyFarm = false;
};

RentalsAndFarms rentalsAndFarms(ModuleFormManager& fm, bool joint);

// The Form 8582 carryover worksheet: the rental real estate losses 2001 left unallowed
// (typed), this year's net with them, the part allowed and the part carried to 2003.
FormDef form8582CarryoverDefinition();

// Form 8582, Part II: a rental real estate loss with active participation is allowed up to
// $25,000 ($12,500 married filing separately and living apart all year, none living together),
// less half of modified AGI over $100,000 ($50,000). Answers the allowed net (a gain as it is).
std::int64_t allowedRentalLoss(std::int64_t net, tax2002::FilingStatus status, bool apart,
                               std::int64_t modifiedAgi);

} // namespace qv
