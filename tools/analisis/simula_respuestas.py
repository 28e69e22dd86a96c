#!/usr/bin/env python3
"""Writes the demo's simulated responses table (demo/analisis/respuestas.csv).

300 applicants x 40 items in the demo exam's two sections. Each applicant
has an ability, each item a difficulty and a slope; a wrong answer goes to
one of the distractors (the weaker the applicant, the more to the most
attractive one), to "no se" or is left out. Two faults are planted for the
report to find: item 17 is miskeyed (the bank's option 3 is the true
answer, so the strongest applicants choose 3) and nobody chooses option 4
of item 28. Deterministic: the same file on every run.

    python3 tools/analisis/simula_respuestas.py > demo/analisis/respuestas.csv
"""
import math
import random
import sys

random.seed(20261215)
SECCIONES = [("Comprensión lectora", 20), ("Matemáticas", 20)]
ERRADO, SIN_CUATRO = 17, 28

reactivos = []
for nombre, cuantos in SECCIONES:
    for _ in range(cuantos):
        reactivos.append(f"{nombre}/{len(reactivos) + 1}")
dificultad = [random.uniform(-2.0, 1.8) for _ in reactivos]
pendiente = [random.uniform(0.9, 1.8) for _ in reactivos]

out = sys.stdout
out.write("ficha," + ",".join(reactivos) + "\r\n")
for a in range(300):
    theta = random.gauss(0.2, 1.0)
    celdas = []
    for j in range(len(reactivos)):
        n = j + 1
        p = 1 / (1 + math.exp(-pendiente[j] * (theta - dificultad[j])))
        bien = random.random() < p
        if n == ERRADO:
            # The true answer sits at bank option 3; option 1 draws the
            # guessers like any other distractor.
            celdas.append("3" if bien else random.choice(["1", "1", "2", "4", "N"]))
            continue
        if bien:
            celdas.append("1")
            continue
        u = random.random()
        if u < 0.04:
            celdas.append("")
        elif u < 0.04 + 0.12 / (1 + math.exp(theta)):
            celdas.append("N")
        else:
            pesos = [2.2, 1.0, 0.0 if n == SIN_CUATRO else 0.6]
            celdas.append(random.choices(["2", "3", "4"], pesos)[0])
    out.write(f"{2026001 + a}," + ",".join(celdas) + "\r\n")
