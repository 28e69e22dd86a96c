#include "AnalisisRasch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Nulo = std::numeric_limits<double>::quiet_NaN();

void Multiplica(const std::vector<double>& a, const std::vector<double>& b, std::vector<double>& c)
{
    c.assign(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double x = a[i];
        double* d = c.data() + i;
        for (std::size_t j = 0; j < b.size(); ++j)
            d[j] += x * b[j];
    }
}

// The product tree of the polynomials (1 + eps_i t): every node holds the
// product over its leaves; walking down, each child receives the product
// over everything outside it, so each leaf ends with the elementary
// symmetric functions of all the other items.
class Arbol {
public:
    explicit Arbol(const std::vector<double>& eps) : eps_(eps), poli_(4 * std::max<std::size_t>(eps.size(), 1)) {}

    const std::vector<double>& Todas()
    {
        Sube(1, 0, eps_.size());
        return poli_[1];
    }

    // After Todas: sin[i] = gamma^(i)_0 .. gamma^(i)_{k-1}.
    void SinCadaUno(std::vector<std::vector<double>>& sin)
    {
        sin.resize(eps_.size());
        Baja(1, 0, eps_.size(), {1.0}, sin);
    }

private:
    void Sube(std::size_t nodo, std::size_t lo, std::size_t hi)
    {
        if (hi - lo == 1) {
            poli_[nodo] = {1.0, eps_[lo]};
            return;
        }
        const std::size_t mitad = (lo + hi) / 2;
        Sube(2 * nodo, lo, mitad);
        Sube(2 * nodo + 1, mitad, hi);
        Multiplica(poli_[2 * nodo], poli_[2 * nodo + 1], poli_[nodo]);
    }

    void Baja(std::size_t nodo, std::size_t lo, std::size_t hi, const std::vector<double>& fuera,
              std::vector<std::vector<double>>& sin)
    {
        if (hi - lo == 1) {
            sin[lo] = fuera;
            return;
        }
        const std::size_t mitad = (lo + hi) / 2;
        std::vector<double> f;
        Multiplica(fuera, poli_[2 * nodo + 1], f);
        Baja(2 * nodo, lo, mitad, f, sin);
        Multiplica(fuera, poli_[2 * nodo], f);
        Baja(2 * nodo + 1, mitad, hi, f, sin);
    }

    const std::vector<double>& eps_;
    std::vector<std::vector<double>> poli_;
};

// Cholesky factor of a symmetric positive definite matrix, in place (lower
// triangle); false when it is not positive definite.
bool Cholesky(std::vector<double>& a, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (std::size_t k = 0; k < j; ++k)
            d -= a[j * n + k] * a[j * n + k];
        if (!(d > 0))
            return false;
        d = std::sqrt(d);
        a[j * n + j] = d;
        for (std::size_t i = j + 1; i < n; ++i) {
            double v = a[i * n + j];
            for (std::size_t k = 0; k < j; ++k)
                v -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = v / d;
        }
    }
    return true;
}

void Resuelve(const std::vector<double>& l, std::size_t n, std::vector<double>& x)
{
    for (std::size_t i = 0; i < n; ++i) {
        double v = x[i];
        for (std::size_t k = 0; k < i; ++k)
            v -= l[i * n + k] * x[k];
        x[i] = v / l[i * n + i];
    }
    for (std::size_t i = n; i-- > 0;) {
        double v = x[i];
        for (std::size_t k = i + 1; k < n; ++k)
            v -= l[k * n + i] * x[k];
        x[i] = v / l[i * n + i];
    }
}

// The estimation over k items with scores r = 1..k-1.
class Cml {
public:
    Cml(std::vector<double> s, std::vector<double> n) : s_(std::move(s)), n_(std::move(n)), k_(s_.size()) {}

    std::vector<double> beta;

    // Gamma, the leave-one-out gammas, the expected scores and the diagonal
    // of the information at `beta`; false when a value overflows.
    bool Calcula()
    {
        eps_.resize(k_);
        for (std::size_t i = 0; i < k_; ++i)
            eps_[i] = std::exp(-beta[i]);
        Arbol arbol(eps_);
        gamma_ = arbol.Todas();
        arbol.SinCadaUno(sin_);
        esperado_.assign(k_, 0.0);
        diagonal_.assign(k_, 0.0);
        for (std::size_t i = 0; i < k_; ++i) {
            for (std::size_t r = 1; r < k_; ++r) {
                if (n_[r] == 0)
                    continue;
                const double pi = eps_[i] * sin_[i][r - 1] / gamma_[r];
                esperado_[i] += n_[r] * pi;
                diagonal_[i] += n_[r] * pi * (1 - pi);
            }
        }
        for (double g : gamma_)
            if (!std::isfinite(g) || g <= 0)
                return false;
        return true;
    }

    double LogVerosimilitud() const
    {
        double l = 0;
        for (std::size_t i = 0; i < k_; ++i)
            l -= s_[i] * beta[i];
        for (std::size_t r = 1; r < k_; ++r)
            if (n_[r] > 0)
                l -= n_[r] * std::log(gamma_[r]);
        return l;
    }

    // The full information matrix at the last Calcula.
    std::vector<double> Informacion() const
    {
        std::vector<double> inf(k_ * k_, 0.0);
        std::vector<double> par(k_ > 1 ? k_ - 1 : 1);
        for (std::size_t i = 0; i < k_; ++i) {
            inf[i * k_ + i] = diagonal_[i];
            for (std::size_t j = i + 1; j < k_; ++j) {
                SinLosDos(i, j, par);
                double v = 0;
                for (std::size_t r = 1; r < k_; ++r) {
                    if (n_[r] == 0)
                        continue;
                    const double pi = eps_[i] * sin_[i][r - 1] / gamma_[r];
                    const double pj = eps_[j] * sin_[j][r - 1] / gamma_[r];
                    const double pij = r >= 2 ? eps_[i] * eps_[j] * par[r - 2] / gamma_[r] : 0.0;
                    v += n_[r] * (pij - pi * pj);
                }
                inf[i * k_ + j] = inf[j * k_ + i] = v;
            }
        }
        return inf;
    }

    double Gradiente(std::size_t i) const { return esperado_[i] - s_[i]; }
    double Diagonal(std::size_t i) const { return diagonal_[i]; }

private:
    // gamma^(i,j)_0 .. gamma^(i,j)_{k-2}.
    void SinLosDos(std::size_t i, std::size_t j, std::vector<double>& par) const
    {
        const double d = eps_[j] - eps_[i];
        if (std::abs(d) > 1e-4 * std::max(eps_[i], eps_[j])) {
            for (std::size_t r = 0; r + 2 <= k_; ++r)
                par[r] = (sin_[i][r + 1] - sin_[j][r + 1]) / d;
            return;
        }
        std::vector<double> a{1.0}, b;
        for (std::size_t m = 0; m < k_; ++m) {
            if (m == i || m == j)
                continue;
            Multiplica(a, {1.0, eps_[m]}, b);
            a.swap(b);
        }
        std::copy(a.begin(), a.end(), par.begin());
    }

    std::vector<double> s_, n_;
    std::size_t k_;
    std::vector<double> eps_, gamma_, esperado_, diagonal_;
    std::vector<std::vector<double>> sin_;
};

void Centra(std::vector<double>& b)
{
    double media = 0;
    for (double x : b)
        media += x;
    media /= static_cast<double>(b.size());
    for (double& x : b)
        x -= media;
}

// The Cholesky factor of the information of the free parameters (the
// first fixed at 0), k - 1 of them; false when it is not positive definite.
bool FactorLibre(const Cml& cml, std::size_t k, std::vector<double>& libre)
{
    const std::vector<double> inf = cml.Informacion();
    const std::size_t n = k - 1;
    libre.resize(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            libre[i * n + j] = inf[(i + 1) * k + j + 1];
    return Cholesky(libre, n);
}

// A full Newton step on the free parameters; false when the information is
// not positive definite.
bool PasoNewton(const Cml& cml, std::size_t k, std::vector<double>& paso)
{
    const std::size_t n = k - 1;
    std::vector<double> libre;
    if (!FactorLibre(cml, k, libre))
        return false;
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = cml.Gradiente(i + 1);
    Resuelve(libre, n, x);
    paso.assign(k, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        paso[i + 1] = x[i];
    return true;
}

double Mayor(const std::vector<double>& v)
{
    double m = 0;
    for (double x : v)
        m = std::max(m, std::abs(x));
    return m;
}

// The maximum-likelihood ability of raw score r, 0 < r < k.
double Habilidad(const std::vector<double>& beta, std::size_t r)
{
    const double k = static_cast<double>(beta.size());
    double theta = std::log(static_cast<double>(r) / (k - static_cast<double>(r)));
    for (int vuelta = 0; vuelta < 100; ++vuelta) {
        double suma = 0, info = 0;
        for (double b : beta) {
            const double p = 1 / (1 + std::exp(b - theta));
            suma += p;
            info += p * (1 - p);
        }
        const double paso = std::clamp((static_cast<double>(r) - suma) / info, -2.0, 2.0);
        theta += paso;
        if (std::abs(paso) < 1e-12)
            break;
    }
    return theta;
}

}

std::vector<double> FuncionesSimetricas(const std::vector<double>& eps)
{
    if (eps.empty())
        return {1.0};
    Arbol arbol(eps);
    return arbol.Todas();
}

namespace {

// What the estimation needs of a table over its k items: per raw score
// 0..k how many persons had it and, per score and item, how many of them
// got the item right (row-major, (k + 1) x k); `indice` maps the k items to
// the table's columns.
struct TSumas {
    std::size_t k = 0;
    std::vector<std::size_t> indice;
    std::vector<std::size_t> personas;
    std::vector<double> c;
};

TRasch Estima(const TSumas& sumas, std::size_t columnas);

TRasch Vacio(std::size_t columnas)
{
    TRasch res;
    res.Dificultad.assign(columnas, Nulo);
    res.Error.assign(columnas, Nulo);
    res.Infit.assign(columnas, Nulo);
    res.Outfit.assign(columnas, Nulo);
    return res;
}

}

TRasch EstimaRasch(const std::vector<std::uint8_t>& celdas, std::size_t filas, std::size_t columnas)
{
    // Leave out the items without an estimate until none is left: each
    // removal changes the scores, and so who is all-or-nothing.
    std::vector<char> activo(columnas, 1);
    std::vector<std::size_t> puntaje(filas);
    std::vector<double> aciertos(columnas);
    std::size_t k = 0, estimados = 0;
    for (;;) {
        k = static_cast<std::size_t>(std::count(activo.begin(), activo.end(), 1));
        if (k < 2)
            return Vacio(columnas);
        std::fill(aciertos.begin(), aciertos.end(), 0.0);
        estimados = 0;
        for (std::size_t v = 0; v < filas; ++v) {
            const std::uint8_t* x = celdas.data() + v * columnas;
            std::size_t r = 0;
            for (std::size_t j = 0; j < columnas; ++j)
                r += static_cast<std::size_t>((x[j] == 1) & activo[j]);
            puntaje[v] = r;
            if (r == 0 || r == k)
                continue;
            ++estimados;
            for (std::size_t j = 0; j < columnas; ++j)
                aciertos[j] += x[j] == 1;
        }
        bool quita = false;
        for (std::size_t j = 0; j < columnas; ++j) {
            if (activo[j] && (aciertos[j] == 0 || aciertos[j] == static_cast<double>(estimados))) {
                activo[j] = 0;
                quita = true;
            }
        }
        if (!quita)
            break;
    }
    if (estimados == 0)
        return Vacio(columnas);

    TSumas sumas;
    sumas.k = k;
    for (std::size_t j = 0; j < columnas; ++j)
        if (activo[j])
            sumas.indice.push_back(j);
    sumas.c.assign((k + 1) * k, 0.0);
    sumas.personas.assign(k + 1, 0);
    for (std::size_t v = 0; v < filas; ++v) {
        const std::size_t r = puntaje[v];
        ++sumas.personas[r];
        const std::uint8_t* x = celdas.data() + v * columnas;
        double* fila = sumas.c.data() + r * k;
        for (std::size_t i = 0; i < k; ++i)
            fila[i] += x[sumas.indice[i]] == 1;
    }
    return Estima(sumas, columnas);
}

TRasch EstimaRasch(const std::vector<std::uint8_t>& celdas, std::size_t filas, std::size_t columnas,
                   const std::vector<std::size_t>& histograma, const std::vector<std::uint32_t>& marcasPorTotal)
{
    // Every item stays when each has a right and a wrong answer among the
    // persons with neither all nor nothing right: the sums are then those
    // the table already gave.
    const std::size_t k = columnas;
    double estimados = 0;
    std::vector<double> aciertos(k, 0.0);
    for (std::size_t r = 1; r < k; ++r) {
        estimados += static_cast<double>(histograma[r]);
        for (std::size_t i = 0; i < k; ++i)
            aciertos[i] += marcasPorTotal[r * k + i];
    }
    bool todos = k >= 2 && estimados > 0;
    for (std::size_t i = 0; i < k && todos; ++i)
        todos = aciertos[i] > 0 && aciertos[i] < estimados;
    if (!todos)
        return EstimaRasch(celdas, filas, columnas);
    TSumas sumas;
    sumas.k = k;
    sumas.indice.resize(k);
    for (std::size_t i = 0; i < k; ++i)
        sumas.indice[i] = i;
    sumas.personas = histograma;
    sumas.c.assign(marcasPorTotal.begin(), marcasPorTotal.end());
    return Estima(sumas, columnas);
}

namespace {

// The conditional scores: n[r] persons with raw score r (0 < r < k) and
// s[i] right answers to item i among them; returns how many persons that is.
std::size_t Marginales(const TSumas& sumas, std::vector<double>& n, std::vector<double>& s)
{
    const std::size_t k = sumas.k;
    n.assign(k + 1, 0.0);
    s.assign(k, 0.0);
    std::size_t estimados = 0;
    for (std::size_t r = 1; r < k; ++r) {
        n[r] = static_cast<double>(sumas.personas[r]);
        estimados += sumas.personas[r];
        for (std::size_t i = 0; i < k; ++i)
            s[i] += sumas.c[r * k + i];
    }
    return estimados;
}

// The start values: each item's log-odds of a wrong answer among the
// persons estimated, centred.
void ValoresIniciales(Cml& cml, const std::vector<double>& s, double total)
{
    const std::size_t k = s.size();
    cml.beta.resize(k);
    for (std::size_t i = 0; i < k; ++i)
        cml.beta[i] = std::log((total - s[i]) / s[i]);
    Centra(cml.beta);
}

// With many items the information is nearly diagonal and the cheap
// diagonal step converges fast, until it stops shrinking; false when a
// value overflows.
bool PasosDiagonales(Cml& cml, std::size_t k, std::vector<double>& paso)
{
    double antes = std::numeric_limits<double>::infinity();
    for (int vuelta = 0; vuelta < 200; ++vuelta) {
        for (std::size_t i = 0; i < k; ++i)
            paso[i] = cml.Gradiente(i) / cml.Diagonal(i);
        const double mayor = Mayor(paso);
        if (!(mayor < antes) || mayor > 1)
            break;
        antes = mayor;
        for (std::size_t i = 0; i < k; ++i)
            cml.beta[i] += paso[i];
        Centra(cml.beta);
        if (!cml.Calcula())
            return false;
        if (mayor < 1e-6)
            break;
    }
    return true;
}

// Steps along `paso` from `previo`, halving it until the log-likelihood
// does not fall; returns the fraction of the step taken.
double BuscaEnLinea(Cml& cml, const std::vector<double>& previo, const std::vector<double>& paso, double antes)
{
    const std::size_t k = previo.size();
    double t = 1;
    for (int mitad = 0; mitad < 30; ++mitad, t /= 2) {
        for (std::size_t i = 0; i < k; ++i)
            cml.beta[i] = previo[i] + t * paso[i];
        Centra(cml.beta);
        if (cml.Calcula() && cml.LogVerosimilitud() >= antes - 1e-9 * std::abs(antes))
            break;
    }
    return t;
}

// Newton steps with a line search until the step taken is below 1e-10;
// false when that does not happen within 50 steps or the information stops
// being positive definite.
bool IteraNewton(Cml& cml, std::size_t k, std::vector<double>& paso)
{
    for (int vuelta = 0; vuelta < 50; ++vuelta) {
        if (!PasoNewton(cml, k, paso))
            return false;
        const double antes = cml.LogVerosimilitud();
        const std::vector<double> previo = cml.beta;
        const double t = BuscaEnLinea(cml, previo, paso, antes);
        if (Mayor(paso) * t < 1e-10)
            return true;
    }
    return false;
}

// The standard errors of the difficulties under the sum-0 normalisation:
// the covariance of the free parameters (the first fixed at 0) is the
// inverse information; the delta method carries it to the centred ones,
//   Var(b_i - mean b) = C_ii - 2 (row sum of C)_i / k + (sum of C) / k^2.
// A covariance left at 0 when the information is not positive definite.
std::vector<double> ErroresCentrados(const Cml& cml, std::size_t k)
{
    const std::size_t m = k - 1;
    std::vector<double> libre;
    std::vector<double> cov(k * k, 0.0);
    if (FactorLibre(cml, k, libre)) {
        std::vector<double> col(m);
        for (std::size_t j = 0; j < m; ++j) {
            std::fill(col.begin(), col.end(), 0.0);
            col[j] = 1;
            Resuelve(libre, m, col);
            for (std::size_t i = 0; i < m; ++i)
                cov[(i + 1) * k + j + 1] = col[i];
        }
    }
    std::vector<double> fila(k, 0.0);
    double todo = 0;
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j)
            fila[i] += cov[i * k + j];
        todo += fila[i];
    }
    const double kd = static_cast<double>(k);
    std::vector<double> error(k);
    for (std::size_t i = 0; i < k; ++i)
        error[i] = std::sqrt(cov[i * k + i] - 2 * fila[i] / kd + todo / (kd * kd));
    return error;
}

// The infit and outfit mean squares of item i, each person at the ability
// of its raw score (grouped by score: the persons of one score share P).
void AjusteReactivo(const TSumas& sumas, const std::vector<double>& n, const std::vector<double>& beta,
                    const std::vector<double>& habilidad, std::size_t i, double total, double& infit,
                    double& outfit)
{
    const std::size_t k = sumas.k;
    double cuadrados = 0, varianza = 0, z2 = 0;
    for (std::size_t r = 1; r < k; ++r) {
        if (n[r] == 0)
            continue;
        const double p = 1 / (1 + std::exp(beta[i] - habilidad[r]));
        const double w = p * (1 - p);
        const double bien = sumas.c[r * k + i];
        const double mal = n[r] - bien;
        const double residuo = bien * (1 - p) * (1 - p) + mal * p * p;
        cuadrados += residuo;
        varianza += n[r] * w;
        z2 += residuo / w;
    }
    infit = cuadrados / varianza;
    outfit = z2 / total;
}

TRasch Estima(const TSumas& sumas, std::size_t columnas)
{
    TRasch res = Vacio(columnas);
    const std::size_t k = sumas.k;
    res.Personas = sumas.personas;
    std::vector<double> n, s;
    res.Estimados = Marginales(sumas, n, s);
    const double total = static_cast<double>(res.Estimados);

    Cml cml(s, n);
    ValoresIniciales(cml, s, total);
    if (!cml.Calcula())
        return res;
    // Diagonal steps first where they pay; full Newton steps finish the work.
    std::vector<double> paso(k);
    if (k > 40 && !PasosDiagonales(cml, k, paso))
        return res;
    res.Convergio = IteraNewton(cml, k, paso);
    if (!res.Convergio)
        return res;

    const std::vector<double> error = ErroresCentrados(cml, k);
    res.Habilidad.assign(k + 1, Nulo);
    for (std::size_t r = 1; r < k; ++r)
        res.Habilidad[r] = Habilidad(cml.beta, r);
    for (std::size_t i = 0; i < k; ++i) {
        const std::size_t j = sumas.indice[i];
        res.Dificultad[j] = cml.beta[i];
        res.Error[j] = error[i];
        AjusteReactivo(sumas, n, cml.beta, res.Habilidad, i, total, res.Infit[j], res.Outfit[j]);
    }
    return res;
}

}
