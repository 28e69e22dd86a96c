// The Rasch model by conditional maximum likelihood, for complete 0/1
// tables (an unanswered item scores 0, so no cell is missing).
//
// P(x = 1) = exp(theta - b) / (1 + exp(theta - b)). Given a person's raw
// score r the pattern's probability no longer depends on theta:
//   P(x | r) = exp(-sum_i x_i b_i) / gamma_r(eps),   eps_i = exp(-b_i),
// gamma_r the elementary symmetric function of order r. The conditional
// log-likelihood over the persons with 0 < r < k is
//   sum_i -s_i b_i - sum_r n_r log gamma_r,
// its gradient E_i - s_i with E_i = sum_r n_r pi_ri,
//   pi_ri = eps_i gamma_{r-1}^(i) / gamma_r   (gamma^(i): without item i),
// and its information matrix sum_r n_r Cov(x | r):
//   diagonal pi_ri (1 - pi_ri), off the diagonal pi_rij - pi_ri pi_rj,
//   pi_rij = eps_i eps_j gamma_{r-2}^(i,j) / gamma_r.
// Every gamma is built by the summation algorithm only (products of
// positive polynomials, never a subtraction of two large sums): the
// leave-one-out functions of all items come from one product tree,
// O(k^2 log k) per iteration. The second-order ones use
//   gamma_r^(i,j) = (gamma_{r+1}^(i) - gamma_{r+1}^(j)) / (eps_j - eps_i),
// exact since gamma^(i) is linear in eps_j, and a direct product of the
// other items for the rare pair whose eps are too close for the division.
//
// Persons with all or no items right carry no information and stay out;
// an item that every remaining person got right, or none, has no finite
// estimate: it is left out (NaN) and the scores recounted without it.
// Difficulties are normalised to sum 0; their standard errors come from
// the inverse information of the free parameters (the first one fixed at
// 0), carried to the sum-0 normalisation by the delta method.
//
// Fit: each person's ability is the maximum-likelihood estimate given the
// CML difficulties (one per raw score; the persons of the estimation only,
// since an all-or-nothing score has no finite estimate). For item i, with
// P = P(theta_v, b_i) and W = P (1 - P):
//   outfit = mean over persons of (x - P)^2 / W,
//   infit  = sum (x - P)^2 / sum W.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TRasch {
    // Per item of the table; NaN where the item has no estimate.
    std::vector<double> Dificultad;
    std::vector<double> Error;
    std::vector<double> Infit;
    std::vector<double> Outfit;
    // Per raw score 0..k of the items estimated: the ability estimate
    // (NaN for 0 and k) and how many persons had it.
    std::vector<double> Habilidad;
    std::vector<std::size_t> Personas;
    // Persons that entered the estimation.
    std::size_t Estimados = 0;
    bool Convergio = false;
};

// `celdas`: row-major, `filas` x `columnas`; a cell of 1 is right, any
// other value wrong (the codes of a responses table, or plain 0/1).
TRasch EstimaRasch(const std::vector<std::uint8_t>& celdas, std::size_t filas, std::size_t columnas);
// The same, from the sums a pass over the table already gave: how many
// persons had each number right 0..columnas, and per number right and item
// how many got the item right (row-major). The cells are read again only
// when an item has to leave the estimation.
TRasch EstimaRasch(const std::vector<std::uint8_t>& celdas, std::size_t filas, std::size_t columnas,
                   const std::vector<std::size_t>& histograma, const std::vector<std::uint32_t>& marcasPorTotal);

// The elementary symmetric functions gamma_0..gamma_k of eps (exposed for
// the tests).
std::vector<double> FuncionesSimetricas(const std::vector<double>& eps);
