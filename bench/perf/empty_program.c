/* The cost of starting a process and nothing else: the baseline kettle-calc's
   start-up is measured against. */
int main(void) { return 0; }
