#pragma once

#include <string>

namespace qv::transmit {

struct ReturnData;

// The electronic return as an XML document of the namespace urn:coppergrove:efile:2002,
// described by efile2002.xsd beside this file: the federal Form 1040 with its W-2s, the
// e-file worksheet's signature data and direct deposit, then one StateReturn per active state
// module that files electronically. Element names follow the 2002 form lines (Line7Wages,
// Line71aRefund); a line without a saved value is left out. Money is dollars with two
// decimals. False when the return holds no federal Form 1040.
bool WriteEfileXml(const ReturnData& data, std::string& xml);

} // namespace qv::transmit
