// SPDX-License-Identifier: GPL-3.0-or-later
// The number core's most expensive operations within the result size limit.
#include <benchmark/benchmark.h>

#include <string>

#include "mathlib/mathlib.h"
#include "numbers/text.h"

namespace calc {
namespace {

// Counts up from 1 and stops at the last n whose successor's estimate would pass kMaxResultBits.
// The estimate decides, not the size of a computed factorial, so the search multiplies nothing out
// itself.
Integer largest_factorial_argument() {
    unsigned long n = 1;
    while (mathlib::estimate_factorial_bits(Integer(n + 1)) <= kMaxResultBits) ++n;
    return Integer(n);
}

// 10^315000 takes 315000 × log2(10), about 1,046,408 bits, just under 2^20 = 1,048,576. Both
// operands are built before the loop, so only the power is timed.
void BM_Power_10_315000(benchmark::State& state) {
    const Number base = Integer(10);
    const Number exponent = Integer(315000);
    for (auto _ : state) benchmark::DoNotOptimize(mathlib::exponentiation(base, exponent));
}
BENCHMARK(BM_Power_10_315000)->Unit(benchmark::kMillisecond);

void BM_LargestFactorial(benchmark::State& state) {
    // The search runs once, outside the timed loop; the label shows which n it found.
    const Integer n = largest_factorial_argument();
    state.SetLabel("n = " + n.get_str());
    for (auto _ : state) benchmark::DoNotOptimize(mathlib::factorial(n));
}
BENCHMARK(BM_LargestFactorial)->Unit(benchmark::kMillisecond);

void BM_ProductNearTheLimit(benchmark::State& state) {
    // Two integers of 2^19 bits each: their product has 2^20 bits.
    Integer a;
    Integer b;
    // 3^330000 has about 523,038 bits and 7^186000 about 522,169, so the product stays a little
    // below 2^20 bits. Raising either exponent much would take it past that.
    mpz_ui_pow_ui(a.get_mpz_t(), 3, 330000);
    mpz_ui_pow_ui(b.get_mpz_t(), 7, 186000);
    const Number x = a;
    const Number y = b;
    for (auto _ : state) benchmark::DoNotOptimize(mathlib::multiply(x, y));
}
BENCHMARK(BM_ProductNearTheLimit)->Unit(benchmark::kMillisecond);

void BM_ExactQuotientOfHugeIntegers(benchmark::State& state) {
    Integer a;
    Integer b;
    mpz_ui_pow_ui(a.get_mpz_t(), 10, 315000);
    mpz_ui_pow_ui(b.get_mpz_t(), 10, 314990);
    const Number x = a;
    // The added 1 keeps the division from coming out even: 10^315000 / 10^314990 would be just
    // 10^10, while this divisor shares no factor with the dividend, so the fraction cannot be
    // reduced.
    const Number y = b + 1;
    for (auto _ : state) benchmark::DoNotOptimize(mathlib::divide(x, y));
}
BENCHMARK(BM_ExactQuotientOfHugeIntegers)->Unit(benchmark::kMillisecond);

void BM_Modulo_3_40_by_7(benchmark::State& state) {
    Integer a;
    // 3^40 is 12157665459056928801, too large for a signed 64-bit integer; its remainder by 7 is
    // 4.
    mpz_ui_pow_ui(a.get_mpz_t(), 3, 40);
    const Number x = a;
    const Number y = Integer(7);
    for (auto _ : state) benchmark::DoNotOptimize(mathlib::modulo(x, y));
}
BENCHMARK(BM_Modulo_3_40_by_7);

void BM_Factorial_170(benchmark::State& state) {
    // 170! is the largest factorial that a double can hold.
    const Integer n(170);
    for (auto _ : state) benchmark::DoNotOptimize(mathlib::factorial(n));
}
BENCHMARK(BM_Factorial_170);

void BM_Format_170_factorial(benchmark::State& state) {
    // Computed once up front, so the loop times only the formatting of its 307 digits.
    const Number f = mathlib::factorial(Integer(170));
    for (auto _ : state) benchmark::DoNotOptimize(format_number_for_display(f));
}
BENCHMARK(BM_Format_170_factorial);

void BM_ToNumber_400_digits(benchmark::State& state) {
    // 300 digits before the point (near the top of the double range), 100 behind it.
    std::string text = "1";
    for (int i = 0; i < 399; ++i) {
        // The leading 1 and the digits for i = 0 to 298 make the 300 before the point.
        if (i == 299) text += '.';
        // As 7 and 10 share no factor, the digits run through all ten values: 0, 7, 4, 1, 8, 5, 2,
        // 9, 6, 3.
        text += static_cast<char>('0' + (i * 7) % 10);
    }
    for (auto _ : state) benchmark::DoNotOptimize(to_number(text));
}
BENCHMARK(BM_ToNumber_400_digits);

void BM_ToNumber_400_digit_fraction(benchmark::State& state) {
    std::string text = "0.";
    // With "0." in front, the text is 400 characters long, 398 of them behind the point.
    for (int i = 0; i < 398; ++i) text += static_cast<char>('0' + (i * 7) % 10);
    for (auto _ : state) benchmark::DoNotOptimize(to_number(text));
}
BENCHMARK(BM_ToNumber_400_digit_fraction);

}  // namespace
}  // namespace calc

BENCHMARK_MAIN();
