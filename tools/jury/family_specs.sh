# Sourced by the benchmark scripts: spec FAMILY N prints the family string
# vc-jury generate takes for a family name at about N vertices.
spec() {
  local family="$1" n="$2" side
  case "$family" in
    tree) echo "tree:n=$n" ;;
    forest) echo "forest:n=$n,trees=$((n / 100))" ;;
    bipartite) echo "bipartite:n=$n,deg=3" ;;
    grid) side=$(awk -v n="$n" 'BEGIN { r = int(sqrt(n / 2)); print r "," int(n / r) }')
          echo "grid:rows=${side%,*},cols=${side#*,}" ;;
    strip) echo "strip:width=4,length=$((n / 4))" ;;
    planted) echo "planted:n=$n,deg=4" ;;
    random3) echo "random:n=$n,deg=3" ;;
    random5) echo "random:n=$n,deg=5" ;;
    random20) echo "random:n=$n,deg=20" ;;
    geometric | geometric6) echo "geometric:n=$n,deg=6" ;;
    geometric8) echo "geometric:n=$n,deg=8" ;;
    *) echo "$family:n=$n" ;;
  esac
}
