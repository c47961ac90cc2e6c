#pragma once
// Counts calls of the global operator new (replaced in AllocationCounter.cpp).
long AllocationCount();
