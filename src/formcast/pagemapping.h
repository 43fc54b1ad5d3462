#pragma once

namespace qv::formcast {

// Window origin and extent that fit the 2400 x 3200 page frame, whose top-left is (75, 50),
// to a printable area at one scale for both axes: filling it in one direction and centred in
// the other.
struct PageMapping {
    int orgX = 75;
    int orgY = 50;
    int extX = 2400;
    int extY = 3200;
};

PageMapping ComputePageMapping(int dpiX, int dpiY, int printableWidth, int printableHeight);

} // namespace qv::formcast
