// The conditional-ML Rasch estimates against published values: the
// elementary symmetric functions of the LSAT item parameters (Baker and
// Harwell 1996, from Fischer and Formann's program) and the CML
// difficulties of Bock and Lieberman's LSAT section 6 data (1000
// applicants x 5 items). Then what a table of ours brings: items everyone
// or nobody got right, persons with all or nothing, a long test.
#include "tools/AnalisisRasch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

namespace {

// Bock and Lieberman's 32 patterns of section 6, in the order 00000 ..
// 11111 (item 1 the leftmost digit), and how many applicants had each.
constexpr int Lsat6[32] = {3,  6,  2,  11, 1,  1,  3,  4,  1,  8,  0,  16,  0,  3,  2,  15,
                           10, 29, 14, 81, 3,  28, 15, 80, 16, 56, 21, 173, 11, 61, 28, 298};

std::vector<std::uint8_t> TablaLsat6()
{
    std::vector<std::uint8_t> t;
    for (int patron = 0; patron < 32; ++patron)
        for (int k = 0; k < Lsat6[patron]; ++k)
            for (int i = 0; i < 5; ++i)
                t.push_back(static_cast<std::uint8_t>((patron >> (4 - i)) & 1));
    return t;
}

TEST(AnalisisRasch, LasFuncionesSimetricasDeLasPublicadas)
{
    // eps = exp(-b) of the five LSAT items normalised to product 1, and
    // gamma_0..gamma_5 as published (four decimals).
    const std::vector<double> eps{3.5118, .6219, .2905, .8450, 1.8648};
    const std::vector<double> publicadas{1.0, 7.1340, 16.9493, 16.7781, 7.0529, 0.9997};
    const std::vector<double> g = FuncionesSimetricas(eps);
    ASSERT_EQ(g.size(), 6u);
    for (std::size_t r = 0; r < 6; ++r)
        EXPECT_NEAR(g[r], publicadas[r], 5e-4) << r;
}

TEST(AnalisisRasch, LasDificultadesDelLsat6SonLasPublicadas)
{
    const std::vector<std::uint8_t> t = TablaLsat6();
    ASSERT_EQ(t.size(), 5000u);
    const TRasch r = EstimaRasch(t, 1000, 5);
    ASSERT_TRUE(r.Convergio);
    // Difficulties (a higher value is a harder item) normalised to sum 0:
    // the published CML estimates -1.256, 0.475, 1.236, 0.168, -0.623
    // (-log of eps above; the easiness parameters of a program that
    // reports them are the same with the sign changed).
    const double publicadas[5] = {-1.256, 0.475, 1.236, 0.168, -0.623};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(r.Dificultad[i], publicadas[i], 0.001) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(std::exp(-r.Dificultad[i]), std::vector<double>({3.5118, .6219, .2905, .8450, 1.8648})[i], 5e-4);
    // Their standard errors under that normalisation.
    const double errores[5] = {0.104, 0.070, 0.069, 0.073, 0.086};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(r.Error[i], errores[i], 0.0005) << i;
    // 298 with all right and 3 with none stay out.
    EXPECT_EQ(r.Estimados, 699u);
    EXPECT_EQ(r.Personas[0], 3u);
    EXPECT_EQ(r.Personas[5], 298u);
    // The abilities grow with the score; the fit of a model that holds is
    // near 1.
    for (int s = 1; s < 4; ++s)
        EXPECT_LT(r.Habilidad[static_cast<std::size_t>(s)], r.Habilidad[static_cast<std::size_t>(s) + 1]);
    for (int i = 0; i < 5; ++i) {
        EXPECT_GT(r.Infit[i], 0.75);
        EXPECT_LT(r.Infit[i], 1.1);
    }
}

TEST(AnalisisRasch, DeLasSumasDeLaTablaDaLoMismoQueDeSusCeldas)
{
    const std::vector<std::uint8_t> t = TablaLsat6();
    std::vector<std::size_t> histograma(6, 0);
    std::vector<std::uint32_t> marcas(6 * 5, 0);
    for (std::size_t v = 0; v < 1000; ++v) {
        std::size_t r = 0;
        for (std::size_t i = 0; i < 5; ++i)
            r += t[v * 5 + i];
        ++histograma[r];
        for (std::size_t i = 0; i < 5; ++i)
            marcas[r * 5 + i] += t[v * 5 + i];
    }
    const TRasch a = EstimaRasch(t, 1000, 5);
    const TRasch b = EstimaRasch(t, 1000, 5, histograma, marcas);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(a.Dificultad[i], b.Dificultad[i]);
        EXPECT_DOUBLE_EQ(a.Error[i], b.Error[i]);
        EXPECT_DOUBLE_EQ(a.Infit[i], b.Infit[i]);
        EXPECT_DOUBLE_EQ(a.Outfit[i], b.Outfit[i]);
    }
    EXPECT_EQ(a.Personas, b.Personas);
}

TEST(AnalisisRasch, UnReactivoQueTodosONadieAciertaNoTieneEstimacion)
{
    // Item 3 right for everyone, item 4 for nobody: without them the
    // table is LSAT's first two items, whose estimate is symmetric.
    const std::vector<std::uint8_t> t = {1, 0, 1, 0,  //
                                         0, 1, 1, 0,  //
                                         1, 0, 1, 0,  //
                                         0, 1, 1, 0,  //
                                         1, 1, 1, 0};
    // The sums of the table say item 3 and 4 must leave: the cells are
    // read again without them.
    const TRasch r = EstimaRasch(t, 5, 4, {0, 0, 4, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 4, 0, 1, 1, 1, 0, 0, 0, 0, 0});
    ASSERT_TRUE(r.Convergio);
    EXPECT_TRUE(std::isnan(r.Dificultad[2]));
    EXPECT_TRUE(std::isnan(r.Dificultad[3]));
    EXPECT_TRUE(std::isnan(r.Error[3]));
    EXPECT_NEAR(r.Dificultad[0], 0, 1e-9);
    EXPECT_NEAR(r.Dificultad[1], 0, 1e-9);
    // Only the four with one of the two right enter.
    EXPECT_EQ(r.Estimados, 4u);
}

TEST(AnalisisRasch, SinNadieQueEstimarNoHayDificultades)
{
    const TRasch r = EstimaRasch({1, 1, 0, 0}, 2, 2);
    EXPECT_FALSE(r.Convergio);
    EXPECT_TRUE(std::isnan(r.Dificultad[0]));
    EXPECT_TRUE(std::isnan(r.Dificultad[1]));
}

// A long simulated test: 2000 persons x 120 items with known difficulties,
// two of them equal (their eps meet in the second-order functions). The
// estimates sum to 0, follow the truth, and two items of one difficulty
// get nearly one error.
TEST(AnalisisRasch, UnaPruebaLargaRecuperaLasDificultades)
{
    const std::size_t n = 2000, k = 120;
    std::mt19937 azar(12345);
    std::normal_distribution<double> normal(0, 1);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> b(k);
    for (std::size_t i = 0; i < k; ++i)
        b[i] = -2.5 + 5.0 * static_cast<double>(i) / (k - 1);
    b[1] = b[0];
    std::vector<std::uint8_t> t(n * k);
    for (std::size_t v = 0; v < n; ++v) {
        const double theta = normal(azar);
        for (std::size_t i = 0; i < k; ++i)
            t[v * k + i] = u(azar) < 1 / (1 + std::exp(b[i] - theta));
    }
    const TRasch r = EstimaRasch(t, n, k);
    ASSERT_TRUE(r.Convergio);
    EXPECT_NEAR(std::accumulate(r.Dificultad.begin(), r.Dificultad.end(), 0.0), 0, 1e-8);
    const double media = std::accumulate(b.begin(), b.end(), 0.0) / k;
    double peor = 0;
    for (std::size_t i = 0; i < k; ++i)
        peor = std::max(peor, std::abs(r.Dificultad[i] - (b[i] - media)) / r.Error[i]);
    EXPECT_LT(peor, 4.5);
    EXPECT_NEAR(r.Error[0], r.Error[1], 0.01);
    for (std::size_t i = 0; i < k; ++i)
        EXPECT_TRUE(std::isfinite(r.Infit[i]) && std::isfinite(r.Outfit[i])) << i;
}

}
