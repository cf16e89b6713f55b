#pragma once
// Benchmarks that link this count every heap allocation of the program (global operator
// new replaced), to show that steady play does not allocate.
namespace bench {

long AllocationCount();
long AllocatedBytes();

} // namespace bench
