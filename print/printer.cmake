# (printer output and print menu come here)
