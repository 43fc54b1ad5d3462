#pragma once

namespace qv {

struct FederalReturn;

// The "Married Filing Jointly vs. Separately" worksheet: the joint return's tax beside the
// two separate returns the same couple would file, each figured by the module.
void compareJointAndSeparate(FederalReturn& r);

} // namespace qv
